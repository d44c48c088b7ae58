#include "WebServiceUtil.h"

#include "DES3Util.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcEnvelope, "brisa.service")

// The key and IV ship with every client, so an encrypted password or token in a log is as
// good as clear text: the logged envelope masks these values.
bool isSecretParameter(const QString &key)
{
    return key == u"loginPwd" || key == u"token";
}
} // namespace

QString WebServiceUtil::getSoapMessage(
    const QString &nameSpace, const QString &method, const SoapParams &params)
{
    // Keys are plain ASCII names and values Base64, so nothing needs XML escaping. The masked
    // copy for the log is made only when the line is written.
    const bool logs = lcEnvelope().isDebugEnabled();
    QString soap;
    QString logged;
    soap += QLatin1String(
        R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:ws=")");
    soap += nameSpace;
    soap += QLatin1String(R"(">)");
    soap += QLatin1String("<soapenv:Header/>");
    soap += QLatin1String("<soapenv:Body>");
    soap += QLatin1String("<ws:") + method + QLatin1Char('>');
    if (logs)
        logged = soap;
    for (const auto &[key, value] : params) {
        const QString open = QLatin1Char('<') + key + QLatin1Char('>');
        const QString close = QLatin1String("</") + key + QLatin1Char('>');
        const QString encrypted = DES3Util::encrypt(value);
        soap += open + encrypted + close;
        if (logs)
            logged += open + (isSecretParameter(key) ? QStringLiteral("******") : encrypted) + close;
    }
    QString tail = QLatin1String("</ws:") + method + QLatin1Char('>');
    tail += QLatin1String("</soapenv:Body>");
    tail += QLatin1String("</soapenv:Envelope>");
    soap += tail;
    if (logs) {
        logged += tail;
        qCDebug(lcEnvelope, "soapMessage--->%s", qUtf8Printable(logged));
    }
    return soap;
}

SoapRequest WebServiceUtil::getRequest(const QString &url, const QString &action, const QString &soap)
{
    SoapRequest request;
    request.url = QUrl(url);
    request.method = QByteArrayLiteral("POST");
    request.body = soap.toUtf8();
    request.headers = {
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8") },
        { QByteArrayLiteral("SOAPAction"), action.toUtf8() },
        { QByteArrayLiteral("Content-Length"), QByteArray::number(request.body.size()) },
    };
    request.timeoutMs = requestTimeoutMs;
    return request;
}
