#pragma once

#include "ClientSettings.h"
#include "DES3Util.h"
#include "support/RawHttpServer.h"

#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

// Answers of the service made to order, for shapes the development service never sends: a
// loopback HTTP server that answers every request with a SOAP envelope whose return text is
// the given plain text, encrypted as the service encrypts it.
class CannedService
{
public:
    // Bounded: the server stops by itself after ten minutes.
    CannedService()
        : m_server(600000)
    { }

    QString endpoint() const { return m_server.url().toString(); }
    RawHttpServer &server() { return m_server; }

    void answer(const QString &plainReturn)
    {
        m_server.setScript(ServerScript::http(200, "OK", envelope(DES3Util::encrypt(plainReturn))));
    }
    // Every request ends in a reset connection: a network failure.
    void resetConnections() { m_server.setScript(ServerScript::reset()); }
    // Requests are read and never answered.
    void stall() { m_server.setScript(ServerScript::stall()); }
    // Requests are answered with `plainReturn` only when release() is called; until then a
    // byte of the answer now and then keeps each request alive.
    void hold(const QString &plainReturn)
    {
        m_server.setScript(ServerScript::held(
            ServerScript::http(200, "OK", envelope(DES3Util::encrypt(plainReturn))).answer));
    }
    void release() { m_server.releaseHeld(); }

    int requestCount() const { return int(m_server.requests().size()); }
    // The operation of the last request.
    QString lastOperation() const
    {
        static const QRegularExpression operation(QStringLiteral("<ws:(\\w+)>"));
        return operation.match(lastBody()).captured(1);
    }
    // The decrypted parameters of the last request, by name.
    QMap<QString, QString> lastParameters() const
    {
        static const QRegularExpression parameter(QStringLiteral("<(\\w+)>([^<]*)</\\1>"));
        QMap<QString, QString> parameters;
        for (const QRegularExpressionMatch &match : parameter.globalMatch(lastBody()))
            parameters.insert(match.captured(1), DES3Util::decrypt(match.captured(2)).value_or(QString()));
        return parameters;
    }

    static QByteArray envelope(const QString &returnText)
    {
        return QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                              "<soap:Body><ns:answerResponse xmlns:ns=\"urn:test\"><return>%1</return>"
                              "</ns:answerResponse></soap:Body></soap:Envelope>")
            .arg(returnText)
            .toUtf8();
    }

    static CannedService *&running()
    {
        static CannedService *instance = nullptr;
        return instance;
    }

    // Starts a canned service, points the client at it through the endpoint variable (before
    // anything has read the client settings), then runs the Qt Test class.
    template<typename TestClass> static int runTests(int argc, char **argv)
    {
        QGuiApplication app(argc, argv);
        CannedService service;
        qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
        running() = &service;
        int result = 0;
        {
            TestClass test;
            result = QTest::qExec(&test, argc, argv);
        }
        service.server().waitForClientsToLetGo();
        running() = nullptr;
        return result;
    }

private:
    QString lastBody() const
    {
        return m_server.requests().isEmpty() ? QString() : QString::fromUtf8(m_server.requests().last().body);
    }

    RawHttpServer m_server;
};

// main() for a Qt Test class whose screens talk to a CannedService.
#define ACCOUNT_CANNED_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return CannedService::runTests<TestClass>(argc, argv);                                               \
    }
