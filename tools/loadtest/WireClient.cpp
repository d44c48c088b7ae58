/*
 * Builds a SOAP request from a ServiceCall, posts it over one HTTP connection that stays open
 * between calls, and turns the reply into an Answer. A transport failure yields only a failure
 * text; an HTTP reply of whatever status yields that status and the decoded return text.
 */
#include "WireClient.h"

#include "AnswerDecoder.h"
#include "ClientSettings.h"
#include "WebServiceUtil.h"

#include <httplib.h>

WireClient::WireClient(int port, const QString &endpoint)
    : m_http(std::make_unique<httplib::Client>("127.0.0.1", port))
    , m_endpoint(endpoint)
{
    m_http->set_keep_alive(true);
    m_http->set_tcp_nodelay(true);
    m_http->set_connection_timeout(connectTimeoutSeconds, 0);
    m_http->set_read_timeout(transferTimeoutSeconds, 0);
    m_http->set_write_timeout(transferTimeoutSeconds, 0);
}

// Defined here because the unique_ptr needs the complete httplib::Client to delete it, and the
// header only declares that class.
WireClient::~WireClient() = default;

WireClient::Answer WireClient::call(const ServiceCall &call)
{
    const SoapRequest request = WebServiceUtil::getRequest(m_endpoint, QStringLiteral("SOAPAction"),
        WebServiceUtil::getSoapMessage(m_endpoint, call.method, call.params));
    httplib::Headers headers;
    for (const auto &[name, value] : request.headers) {
        // The library writes its own length and type headers.
        if (name != "Content-Length" && name != "Content-Type")
            headers.emplace(name.toStdString(), value.toStdString());
    }
    const auto result = m_http->Post(ClientSettings::servicePath, headers, request.body.constData(),
        size_t(request.body.size()), "text/xml; charset=utf-8");
    Answer answer;
    if (!result) {
        answer.failure = QString::fromStdString(httplib::to_string(result.error()));
        return answer;
    }
    answer.answered = true;
    answer.httpStatus = result->status;
    // fromRawData copies nothing, so result must outlive the decoding.
    answer.decrypted = AnswerDecoder::decryptedReturn(
        QByteArray::fromRawData(result->body.data(), qsizetype(result->body.size())));
    return answer;
}
