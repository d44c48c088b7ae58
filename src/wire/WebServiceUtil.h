#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// Parameter elements are written in this list's order.
using SoapParams = QList<std::pair<QString, QString>>;

// A ready HTTP request, independent of any network library: the connection turns it into
// the transport's own request.
struct SoapRequest
{
    QUrl url;
    QByteArray method;
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order they are sent
    QByteArray body;
    int timeoutMs = 0;
};

class WebServiceUtil
{
public:
    // The envelope; each value is encrypted with DES3Util::encrypt.
    static QString getSoapMessage(const QString &nameSpace, const QString &method, const SoapParams &params);
    static SoapRequest getRequest(const QString &url, const QString &action, const QString &soap);

    static constexpr int requestTimeoutMs = 3000;
};
