/*
 * Prepares a SOAP call in two steps without sending it: getSoapMessage() writes the envelope as
 * text, with each parameter value encrypted, and getRequest() wraps such text in an HTTP POST.
 */
#include "service/WebServiceUtil.h"

#include "service/DES3Util.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcEnvelope, "brisa.service")
} // namespace

QString WebServiceUtil::getSoapMessage(
    const QString &nameSpace, const QString &method, const SoapParams &params)
{
    // Keys are plain ASCII names and values Base64, so nothing needs XML escaping.
    QString soap;
    // Binds the ws prefix to `nameSpace`. Only the method element uses that prefix; the parameter
    // elements have none and so belong to no namespace.
    soap += QLatin1String(
        R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:ws=")");
    soap += nameSpace;
    soap += QLatin1String(R"(">)");
    soap += QLatin1String("<soapenv:Header/>");
    soap += QLatin1String("<soapenv:Body>");
    soap += QLatin1String("<ws:") + method + QLatin1Char('>');
    // Parameters appear in the order of the list, and an empty list leaves the method element
    // empty.
    for (const auto &[key, value] : params) {
        soap += QLatin1Char('<') + key + QLatin1Char('>');
        soap += DES3Util::encrypt(value);
        soap += QLatin1String("</") + key + QLatin1Char('>');
    }
    soap += QLatin1String("</ws:") + method + QLatin1Char('>');
    soap += QLatin1String("</soapenv:Body>");
    soap += QLatin1String("</soapenv:Envelope>");
    qCDebug(lcEnvelope, "soapMessage--->%s", qUtf8Printable(soap));
    return soap;
}

SoapRequest WebServiceUtil::getRequest(const QString &url, const QString &action, const QString &soap)
{
    SoapRequest request;
    request.url = QUrl(url);
    request.method = QByteArrayLiteral("POST");
    request.body = soap.toUtf8();
    // Content-Length counts bytes, so it is taken from the encoded body and not from `soap`: a
    // character such as "确" is one QChar but three bytes in UTF-8.
    request.headers = {
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8") },
        { QByteArrayLiteral("SOAPAction"), action.toUtf8() },
        { QByteArrayLiteral("Content-Length"), QByteArray::number(request.body.size()) },
    };
    request.timeoutMs = requestTimeoutMs;
    return request;
}
