#include "base/ConnectionTestSupport.h"
#include "base/TlsTestIdentity.h"
#include "support/LogCapture.h"
#include "support/RawHttpServer.h"

#include "SoapConnection.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

namespace {

// The limits one case runs under; the defaults are the client's own.
struct Limits
{
    int requestTimeoutMs = WebServiceUtil::requestTimeoutMs;
    int idleMs = 0;
    qint64 floorBytes = SoapConnection::defaultFloorBytes;
    int floorWindowMs = SoapConnection::defaultFloorWindowMs;
    qint64 capBytes = SoapConnection::defaultMaxAnswerBytes;

    void applyTo(SoapConnection &connection) const
    {
        connection.setIdleTimeoutMs(idleMs);
        connection.setRateFloor(floorBytes, floorWindowMs);
        connection.setMaxAnswerBytes(capBytes);
    }
};

} // namespace

Q_DECLARE_METATYPE(ServerScript)
Q_DECLARE_METATYPE(Limits)

// How each kind of answer, or its absence, ends a call.
class TestConnectionAnswers : public QObject
{
    Q_OBJECT
private slots:
    void answerEndsInOneSignal_data();
    void answerEndsInOneSignal();
    void refusedPortFails();
    void untrustedCertificateFails();
};

void TestConnectionAnswers::answerEndsInOneSignal_data()
{
    QTest::addColumn<ServerScript>("script");
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<bool>("finishes");
    QTest::addColumn<QByteArray>("body");

    const QByteArray xml = "<soap:Envelope><return>QUJD</return></soap:Envelope>";
    const QByteArray bigBody(12000, 'x');
    const Limits defaults;
    Limits idle;
    idle.idleMs = 300;
    Limits ownTimeout;
    ownTimeout.requestTimeoutMs = 300;
    Limits floor;
    floor.idleMs = 1500;
    floor.floorBytes = 1024;
    floor.floorWindowMs = 400;
    Limits cap;
    cap.capBytes = 1000;

    QTest::newRow("200 with body") << ServerScript::http(200, "OK", xml) << defaults << true << xml;
    QTest::newRow("500 with body") << ServerScript::http(500, "Internal Server Error", "<fault/>") << defaults
                                   << true << QByteArray("<fault/>");
    QTest::newRow("404 with body") << ServerScript::http(404, "Not Found", "gone") << defaults << true
                                   << QByteArray("gone");
    QTest::newRow("302 is not followed")
        << ServerScript::http(302, "Found", "moved", "Location: /elsewhere\r\n") << defaults << true
        << QByteArray("moved");
    QTest::newRow("empty 200") << ServerScript::http(200, "OK", {}) << defaults << true << QByteArray();
    QTest::newRow("chunked body") << ServerScript {
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "3\r\nabc\r\n4\r\ndefg\r\n0\r\n\r\n"
    } << defaults << true << QByteArray("abcdefg");
    QTest::newRow("body ended by close")
        << ServerScript { "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil-close" } << defaults << true
        << QByteArray("until-close");

    QTest::newRow("reset before any byte") << ServerScript::reset() << defaults << false << QByteArray();
    QTest::newRow("closed mid-body") << ServerScript {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly-part-of-it"
    } << defaults << false << QByteArray();
    QTest::newRow("500 closed mid-body")
        << ServerScript { "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 100\r\n\r\npart" }
        << defaults << false << QByteArray();
    QTest::newRow("garbage instead of HTTP")
        << ServerScript { "SSH-2.0-OpenSSH\r\n\r\n" } << defaults << false << QByteArray();

    QTest::newRow("silent past idle time-out") << ServerScript::stall() << idle << false << QByteArray();
    QTest::newRow("silent past the request's time-out")
        << ServerScript::stall() << ownTimeout << false << QByteArray();
    QTest::newRow("stalls mid-body past idle time-out")
        << ServerScript::stall("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome") << idle << false
        << QByteArray();

    const QByteArray bigHead = "HTTP/1.1 200 OK\r\nContent-Length: 12000\r\nConnection: close\r\n\r\n";
    QTest::newRow("trickle below the rate floor")
        << ServerScript::trickle(bigHead + bigBody, 8, 50) << floor << false << QByteArray();
    QTest::newRow("slow but above the rate floor")
        << ServerScript::trickle(bigHead + bigBody, 700, 50) << floor << true << bigBody;

    QTest::newRow("declared over the cap")
        << ServerScript::http(200, "OK", QByteArray(5000, 'y')) << cap << false << QByteArray();
    QTest::newRow("undeclared over the cap")
        << ServerScript { "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'y') } << cap
        << false << QByteArray();
    QTest::newRow("exactly at the cap")
        << ServerScript::http(200, "OK", QByteArray(1000, 'z')) << cap << true << QByteArray(1000, 'z');
}

void TestConnectionAnswers::answerEndsInOneSignal()
{
    QFETCH(ServerScript, script);
    QFETCH(Limits, limits);
    QFETCH(bool, finishes);
    QFETCH(QByteArray, body);

    RawHttpServer server;
    server.setScript(script);
    SoapConnection connection;
    limits.applyTo(connection);
    Outcome outcome;
    outcome.watch(&connection, this);

    QVERIFY(connection.start(requestTo(server.url(), limits.requestTimeoutMs)));
    QVERIFY(connection.busy());
    QTRY_VERIFY_WITH_TIMEOUT(outcome.total() > 0, waitBoundMs);
    QTest::qWait(100); // a second ending would show up here
    QCOMPARE(outcome.total(), 1);
    QCOMPARE(outcome.finishedCount == 1, finishes);
    QVERIFY(!connection.busy());
    if (finishes) {
        QCOMPARE(outcome.body, body);
    } else {
        QVERIFY(!outcome.description.isEmpty());
        QVERIFY(connection.responseSOAPData().isEmpty());
    }
    QVERIFY(server.requests().size() >= 1);
    QCOMPARE(server.requests().constFirst().path, QByteArray("/intfbrisa/ws/phoneintf"));
}

void TestConnectionAnswers::refusedPortFails()
{
    SoapConnection connection;
    Outcome outcome;
    outcome.watch(&connection, this);
    LogCapture log("brisa.connection");
    QVERIFY(connection.start(requestTo(QUrl(
        QStringLiteral("http://127.0.0.1:%1/intfbrisa/ws/phoneintf").arg(RawHttpServer::unusedPort())))));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.total() > 0, waitBoundMs);
    QCOMPARE(outcome.failedCount, 1);
    QVERIFY(!outcome.description.isEmpty());
    QVERIFY(log.contains(QStringLiteral("ERROR: ") + outcome.description));
}

void TestConnectionAnswers::untrustedCertificateFails()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const TlsTestIdentity identity = TlsTestIdentity::makeSelfSigned();
    QVERIFY(!identity.certificate.isNull());
    QVERIFY(!identity.key.isNull());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    QSslServer server;
    server.setSslConfiguration(configuration);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    int handshakes = 0;
    connect(&server, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
    // Answers whoever gets through, so a client that skipped the check would finish.
    connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        }
    });

    SoapConnection connection;
    Outcome outcome;
    outcome.watch(&connection, this);
    QVERIFY(connection.start(requestTo(
        QUrl(QStringLiteral("https://127.0.0.1:%1/intfbrisa/ws/phoneintf").arg(server.serverPort())))));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.total() > 0, waitBoundMs);
    QCOMPARE(outcome.finishedCount, 0);
    QCOMPARE(outcome.failedCount, 1);
    QVERIFY(handshakes >= 1);
}

QTEST_GUILESS_MAIN(TestConnectionAnswers)

#include "tst_connection_answers.moc"
