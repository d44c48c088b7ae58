#include "SoapConnection.h"

#include "ClientSettings.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <utility>

Q_LOGGING_CATEGORY(lcConnection, "brisa.connection")

namespace {

bool isSendableUrl(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// Qt reports an HTTP error status as a reply error; such an answer arrived whole and is an
// answer like any other. Transport faults keep their own codes, even after a status line.
bool arrivedWhole(const QNetworkReply &reply)
{
    using E = QNetworkReply::NetworkError;
    const E error = reply.error();
    if (error == E::NoError)
        return true;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status, or with one below 400, the error came from the transport: a 200 whose
    // connection broke in mid-body is not whole.
    if (!status.isValid() || status.toInt() < 400)
        return false;
    // This code lies inside the content range tested below but means the request body could not be
    // sent again, so it has to be ruled out first.
    if (error == E::ContentReSendError)
        return false;
    // Qt gives 404 and 500 codes inside the two ranges, while those for 400 and 407 lie outside
    // and are named singly.
    return error == E::ProtocolInvalidOperationError || error == E::ProxyAuthenticationRequiredError
        || (error >= E::ContentAccessDenied && error <= E::UnknownContentError)
        || (error >= E::InternalServerError && error <= E::UnknownServerError);
}

// An error status reaches us as soon as Qt sees it, and the connection may close before the
// declared body is in: such an answer was cut short, not whole. Compressed bodies are counted
// after unpacking, so only an unencoded body can be held to its declared length.
bool cutShort(const QNetworkReply &reply, qint64 receivedBytes)
{
    if (reply.error() == QNetworkReply::NoError || !reply.rawHeader("Content-Encoding").isEmpty())
        return false;
    const QVariant declared = reply.header(QNetworkRequest::ContentLengthHeader);
    // With 500 bytes declared and 200 received the answer is short; without a declared length
    // there is nothing to compare, and it is not counted as short.
    return declared.isValid() && receivedBytes < declared.toLongLong();
}

} // namespace

SoapConnection::SoapConnection(QObject *owner)
    : QObject(owner)
{
    m_floorTimer.setSingleShot(false);
    connect(&m_floorTimer, &QTimer::timeout, this, &SoapConnection::checkRateFloor);
}

SoapConnection::~SoapConnection()
{
    // The reply is disconnected before it is aborted, so the abort cannot call back into an object
    // that is being destroyed.
    detachReply();
}

QNetworkAccessManager &SoapConnection::networkAccess()
{
    // The pointer turns null when the application object deletes the manager, so a later call
    // makes a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> shared;
    if (shared.isNull()) {
        Q_ASSERT(!QCoreApplication::instance()
            || QThread::currentThread() == QCoreApplication::instance()->thread());
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *shared;
}

void SoapConnection::setRateFloor(qint64 bytes, int windowMs)
{
    // During a call the new byte minimum counts from the next tick, but the window length is
    // handed to the timer only in start(). Zero for either value keeps the timer off in later
    // calls.
    m_floorBytes = bytes;
    m_floorWindowMs = windowMs;
}

bool SoapConnection::start(const ServiceCall &call)
{
    const QString endpoint = ClientSettings::serviceEndpointURL();
    const QString soap = WebServiceUtil::getSoapMessage(endpoint, call.method, call.params);
    return start(WebServiceUtil::getRequest(endpoint, QStringLiteral("SOAPAction"), soap));
}

void SoapConnection::logNotStarted()
{
    qCWarning(lcConnection, "theConnection is NULL");
}

bool SoapConnection::refusesWhileBusy() const
{
    if (!busy())
        return false;
    logNotStarted();
    return true;
}

bool SoapConnection::start(const SoapRequest &request)
{
    if (refusesWhileBusy())
        return false;
    if (!isSendableUrl(request.url) || request.method.isEmpty()) {
        logNotStarted();
        return false;
    }

    QNetworkRequest httpRequest(request.url);
    for (const auto &[name, value] : request.headers)
        httpRequest.setRawHeader(name, value);
    // A redirect is the service's answer, not a place to send the envelope again.
    httpRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The connection's own time-out wins when it is above 0: with 0 here and 30000 in the request,
    // 30000 ms applies. The result is kept for the message in onReplyFinished().
    m_effectiveIdleMs = m_idleTimeoutMs > 0 ? m_idleTimeoutMs : request.timeoutMs;
    if (m_effectiveIdleMs > 0)
        httpRequest.setTransferTimeout(m_effectiveIdleMs);

    QNetworkAccessManager &access = networkAccess();
    QNetworkReply *reply = request.method == "POST"
        ? access.post(httpRequest, request.body)
        : access.sendCustomRequest(httpRequest, request.method, request.body);
    if (!reply) {
        logNotStarted();
        return false;
    }

    m_reply = reply;
    m_responseSOAPData = QByteArray();
    m_sawHeaders = false;
    m_receivedBytes = 0;
    m_windowStartBytes = 0;
    connect(reply, &QNetworkReply::metaDataChanged, this, &SoapConnection::onMetaDataChanged);
    connect(reply, &QNetworkReply::readyRead, this, &SoapConnection::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &SoapConnection::onReplyFinished);
    // The first window opens with the request, so waiting for the first byte counts too: with the
    // defaults, a service silent for 10000 ms fails the call.
    if (m_floorBytes > 0 && m_floorWindowMs > 0)
        m_floorTimer.start(m_floorWindowMs);
    return true;
}

void SoapConnection::onMetaDataChanged()
{
    // The signal can come more than once for a reply; clearing the buffer again would lose body
    // bytes already taken.
    if (m_sawHeaders)
        return;
    m_sawHeaders = true;
    m_responseSOAPData.clear();
    const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && exceedsCap(declared.toLongLong()))
        abortWith(tooLargeDescription());
}

bool SoapConnection::takeAvailable()
{
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return true;
    // Checked before reading, so the buffer never grows past the cap: with 60 MiB held and 5 MiB
    // waiting, the default of 64 MiB refuses the answer.
    if (exceedsCap(m_responseSOAPData.size() + available)) {
        abortWith(tooLargeDescription());
        return false;
    }
    const QByteArray chunk = m_reply->readAll();
    m_responseSOAPData.append(chunk);
    m_receivedBytes += chunk.size();
    return true;
}

void SoapConnection::onReadyRead()
{
    takeAvailable();
}

void SoapConnection::checkRateFloor()
{
    if (!busy())
        return;
    // Only growth since the last tick counts: 5000 bytes then and 5800 now make 800, below the
    // default 1024, so the call fails.
    if (m_receivedBytes - m_windowStartBytes < m_floorBytes) {
        abortWith(QStringLiteral("The answer arrives too slowly: fewer than %1 bytes in %2 ms")
                      .arg(m_floorBytes)
                      .arg(m_floorWindowMs));
        return;
    }
    m_windowStartBytes = m_receivedBytes;
}

void SoapConnection::onReplyFinished()
{
    // Unread bytes are taken first because the length check needs the full count. False means the
    // failure was already emitted and m_reply is null.
    if (!takeAvailable())
        return;
    QNetworkReply &reply = *m_reply;
    const bool shortened = cutShort(reply, m_responseSOAPData.size());
    const bool whole = arrivedWhole(reply) && !shortened;
    QString description;
    if (shortened) {
        description = QStringLiteral("Connection closed before the whole answer arrived");
    } else if (!whole) {
        // Our own aborts disconnect first, so a cancelled reply here is the idle time-out.
        description = reply.error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("No data for %1 ms: the request timed out").arg(m_effectiveIdleMs)
            : reply.errorString();
    }
    // The buffer is moved out and the reply released before any signal, so a call started by a
    // handler keeps its own fresh state.
    const QByteArray answer = std::exchange(m_responseSOAPData, QByteArray());
    detachReply();
    if (!whole) {
        emitFailed(description);
        return;
    }
    if (m_logsSuccess)
        qCDebug(lcConnection, "WebService接口调用成功. 接收数据长度: %d", int(answer.size()));
    // Last statement: a handler may delete this connection or start the next call.
    emit finished(answer);
}

QString SoapConnection::tooLargeDescription() const
{
    return QStringLiteral("The answer is larger than %1 bytes and was refused").arg(m_maxAnswerBytes);
}

void SoapConnection::abortWith(const QString &description)
{
    detachReply();
    m_responseSOAPData = QByteArray();
    emitFailed(description);
}

void SoapConnection::detachReply()
{
    m_floorTimer.stop();
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    // abort() emits finished() at once; clearing the pointer and disconnecting first keeps
    // onReplyFinished() from running in the middle of this teardown.
    m_reply.clear();
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    // Deletion is deferred because this can run inside one of the reply's own signals.
    reply->deleteLater();
}

void SoapConnection::emitFailed(const QString &description)
{
    // The choice affects the log alone; the signal carries the full description either way.
    if (m_failureLine == FailureLine::Fixed)
        qCWarning(lcConnection, "ERROR with theConenction");
    else
        qCWarning(lcConnection, "ERROR: %s", qUtf8Printable(description));
    emit failed(description);
}
