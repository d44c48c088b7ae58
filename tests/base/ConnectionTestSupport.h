#pragma once

#include "support/RawHttpServer.h"

#include "SoapConnection.h"
#include "WebServiceUtil.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

// Upper bound for any wait on the loopback servers; never reached when things work.
inline constexpr int waitBoundMs = 8000;

inline SoapRequest requestTo(const QUrl &url, int timeoutMs = WebServiceUtil::requestTimeoutMs)
{
    static const QByteArray envelope = "<soapenv:Envelope>test</soapenv:Envelope>";
    SoapRequest request;
    request.url = url;
    request.method = "POST";
    request.headers = { { "Content-Type", "text/xml; charset=utf-8" }, { "SOAPAction", "SOAPAction" },
        { "Content-Length", QByteArray::number(envelope.size()) } };
    request.body = envelope;
    request.timeoutMs = timeoutMs;
    return request;
}

// Counts both endings of one connection; lives apart from it so its deletion can be observed.
struct Outcome
{
    int finishedCount = 0;
    int failedCount = 0;
    QByteArray body;
    QString description;

    void watch(SoapConnection *connection, QObject *context)
    {
        QObject::connect(connection, &SoapConnection::finished, context, [this](const QByteArray &data) {
            ++finishedCount;
            body = data;
        });
        QObject::connect(connection, &SoapConnection::failed, context, [this](const QString &text) {
            ++failedCount;
            description = text;
        });
    }
    int total() const { return finishedCount + failedCount; }
};
