/*
 * Gives the QML engine network managers that sort each request by its URL: a local one goes on to
 * Qt's own handling, the others get a reply that has already ended in an error. The refused reply
 * is complete when its constructor returns and only announces its end later, so callers treat it
 * like a real transfer.
 */
#include "LocalOnlyNetworkAccess.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcViews)

namespace {

// A reply that has failed before anything was sent; it reports its end like any other reply,
// from the event loop.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(ContentAccessDenied, QStringLiteral("The views load nothing from the network"));
        open(QIODevice::ReadOnly);
        setFinished(true);
        // Queued because the caller gets the reply only after createRequest() returns; signals
        // sent from the constructor would reach nobody. With `this` as context, a reply deleted
        // first drops the call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(ContentAccessDenied);
                emit finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class LocalOnlyNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(
        Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        if (LocalOnlyNetworkAccessFactory::isLocal(request.url()))
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        qCWarning(lcViews, "not loading a %s resource: the views load nothing from the network",
            qPrintable(request.url().scheme()));
        return new RefusedReply(operation, request, this);
    }
};

} // namespace

QNetworkAccessManager *LocalOnlyNetworkAccessFactory::create(QObject *parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}

bool LocalOnlyNetworkAccessFactory::isLocal(const QUrl &url)
{
    const QString scheme = url.scheme();
    // QUrl keeps schemes in lower case, so exact comparison is enough. A relative or empty URL has
    // no scheme and counts as not local.
    return url.isLocalFile() || scheme == u"qrc" || scheme == u"data";
}
