#include "base/ConnectionTestSupport.h"
#include "support/LogCapture.h"
#include "support/RawHttpServer.h"

#include "ClientSettings.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "WebServiceUtil.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(ServerScript)
Q_DECLARE_METATYPE(SoapRequest)

// Starting, refusing, ending and destroying calls, and what they send and log.
class TestConnectionLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit TestConnectionLifecycle(RawHttpServer &endpoint)
        : m_endpoint(endpoint)
    { }

private slots:
    void unsendableRequestDoesNotStart_data();
    void unsendableRequestDoesNotStart();
    void secondStartWhileBusyIsRefused();
    void bufferStartsEmptyForEachRequest();
    void ownerDeletedMidRequestAbortsSilently_data();
    void ownerDeletedMidRequestAbortsSilently();
    void deletedInsideItsOwnHandler_data();
    void deletedInsideItsOwnHandler();
    void nextCallStartsFromFinishedHandler();
    void successLogFollowsSetting_data();
    void successLogFollowsSetting();
    void serviceCallSendsEnvelopeWithHeaders();

private:
    RawHttpServer &m_endpoint;
};

void TestConnectionLifecycle::unsendableRequestDoesNotStart_data()
{
    QTest::addColumn<SoapRequest>("request");
    QTest::newRow("empty URL") << requestTo(QUrl());
    QTest::newRow("not http") << requestTo(QUrl(QStringLiteral("ftp://127.0.0.1/intfbrisa/ws/phoneintf")));
    QTest::newRow("no host") << requestTo(QUrl(QStringLiteral("http:///intfbrisa/ws/phoneintf")));
    SoapRequest noMethod = requestTo(QUrl(QStringLiteral("http://127.0.0.1:1/intfbrisa/ws/phoneintf")));
    noMethod.method.clear();
    QTest::newRow("no method") << noMethod;
}

void TestConnectionLifecycle::unsendableRequestDoesNotStart()
{
    QFETCH(SoapRequest, request);
    SoapConnection connection;
    Outcome outcome;
    outcome.watch(&connection, this);
    LogCapture log("brisa.connection");
    QVERIFY(!connection.start(request));
    QVERIFY(!connection.busy());
    QVERIFY(log.contains(QStringLiteral("theConnection is NULL")));
    QTest::qWait(50);
    QCOMPARE(outcome.total(), 0);
}

void TestConnectionLifecycle::secondStartWhileBusyIsRefused()
{
    RawHttpServer server;
    server.setScript(ServerScript::trickle(
        "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nfirst!", 1, 30));
    SoapConnection connection;
    Outcome outcome;
    outcome.watch(&connection, this);

    QVERIFY(connection.start(requestTo(server.url())));
    {
        LogCapture log("brisa.connection");
        QVERIFY(!connection.start(requestTo(server.url())));
        QVERIFY(log.contains(QStringLiteral("theConnection is NULL")));
    }
    QVERIFY(connection.busy());
    QTRY_VERIFY_WITH_TIMEOUT(outcome.total() > 0, waitBoundMs);
    QCOMPARE(outcome.finishedCount, 1);
    QCOMPARE(outcome.body, QByteArray("first!"));
    QCOMPARE(server.requests().size(), 1);

    QVERIFY(connection.start(requestTo(server.url())));
    QTRY_COMPARE_WITH_TIMEOUT(outcome.finishedCount, 2, waitBoundMs);
}

void TestConnectionLifecycle::bufferStartsEmptyForEachRequest()
{
    RawHttpServer server;
    server.setScript(ServerScript::http(200, "OK", "AAAAAAAA"));
    SoapConnection connection;
    Outcome outcome;
    outcome.watch(&connection, this);

    QVERIFY(connection.start(requestTo(server.url())));
    QVERIFY(connection.responseSOAPData().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(outcome.finishedCount, 1, waitBoundMs);
    QCOMPARE(outcome.body, QByteArray("AAAAAAAA"));

    server.setScript(ServerScript::http(200, "OK", "BB"));
    QVERIFY(connection.start(requestTo(server.url())));
    QVERIFY(connection.responseSOAPData().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(outcome.finishedCount, 2, waitBoundMs);
    QCOMPARE(outcome.body, QByteArray("BB"));
}

void TestConnectionLifecycle::ownerDeletedMidRequestAbortsSilently_data()
{
    QTest::addColumn<ServerScript>("script");
    QTest::newRow("before the headers") << ServerScript::stall();
    QTest::newRow("mid-body") << ServerScript::stall("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
}

void TestConnectionLifecycle::ownerDeletedMidRequestAbortsSilently()
{
    QFETCH(ServerScript, script);
    RawHttpServer server;
    server.setScript(script);
    auto *owner = new QObject;
    QPointer<SoapConnection> connection = new SoapConnection(owner);
    Outcome outcome;
    outcome.watch(connection, this);

    // A time-out far beyond the wait bound: only the abort can close the server's side.
    QVERIFY(connection->start(requestTo(server.url(), 10 * waitBoundMs)));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, waitBoundMs);
    QTest::qWait(50);
    delete owner;
    QVERIFY(connection.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(server.connectionsClosedByClient(), 1, waitBoundMs);
    QTest::qWait(100);
    QCOMPARE(outcome.total(), 0);
}

void TestConnectionLifecycle::deletedInsideItsOwnHandler_data()
{
    QTest::addColumn<ServerScript>("script");
    QTest::addColumn<bool>("finishes");
    QTest::newRow("finished") << ServerScript::http(200, "OK", "done") << true;
    QTest::newRow("failed") << ServerScript::reset() << false;
    QTest::newRow("failed over the cap") << ServerScript::http(200, "OK", QByteArray(5000, 'y')) << false;
}

void TestConnectionLifecycle::deletedInsideItsOwnHandler()
{
    QFETCH(ServerScript, script);
    QFETCH(bool, finishes);
    RawHttpServer server;
    server.setScript(script);
    QPointer<SoapConnection> connection = new SoapConnection;
    connection->setMaxAnswerBytes(1000);
    int endings = 0;
    auto deleteIt = [&] {
        ++endings;
        delete connection.data();
    };
    if (finishes)
        connect(connection, &SoapConnection::finished, this, deleteIt);
    else
        connect(connection, &SoapConnection::failed, this, deleteIt);

    QVERIFY(connection->start(requestTo(server.url())));
    QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), waitBoundMs);
    QTest::qWait(100); // pending deferred deletions run here
    QCOMPARE(endings, 1);
}

void TestConnectionLifecycle::nextCallStartsFromFinishedHandler()
{
    RawHttpServer server;
    server.setScript(ServerScript::http(200, "OK", "one"));
    SoapConnection connection;
    QList<QByteArray> bodies;
    bool restarted = false;
    connect(&connection, &SoapConnection::finished, this, [&](const QByteArray &data) {
        bodies.append(data);
        if (bodies.size() == 1) {
            server.setScript(ServerScript::http(200, "OK", "two"));
            restarted = connection.start(requestTo(server.url()));
        }
    });

    QVERIFY(connection.start(requestTo(server.url())));
    QTRY_COMPARE_WITH_TIMEOUT(bodies.size(), 2, waitBoundMs);
    QVERIFY(restarted);
    QCOMPARE(bodies, (QList<QByteArray> { "one", "two" }));
}

void TestConnectionLifecycle::successLogFollowsSetting_data()
{
    QTest::addColumn<bool>("logsSuccess");
    QTest::newRow("logged") << true;
    QTest::newRow("quiet") << false;
}

void TestConnectionLifecycle::successLogFollowsSetting()
{
    QFETCH(bool, logsSuccess);
    RawHttpServer server;
    server.setScript(ServerScript::http(200, "OK", "12345"));
    SoapConnection connection;
    connection.setLogsSuccess(logsSuccess);
    QSignalSpy finished(&connection, &SoapConnection::finished);
    LogCapture log("brisa.connection");

    QVERIFY(connection.start(requestTo(server.url())));
    QVERIFY(finished.wait(waitBoundMs));
    QCOMPARE(log.contains(QStringLiteral("WebService接口调用成功. 接收数据长度: 5")), logsSuccess);
    QVERIFY(!log.anyStartsWith(QStringLiteral("ERROR: ")));
}

void TestConnectionLifecycle::serviceCallSendsEnvelopeWithHeaders()
{
    m_endpoint.forget();
    m_endpoint.setScript(ServerScript::http(200, "OK", "<return>x</return>"));
    const ServiceCall call
        = ServiceOperations::login(QStringLiteral("13800000000"), QStringLiteral("secret"));
    SoapConnection connection;
    QSignalSpy finished(&connection, &SoapConnection::finished);

    QVERIFY(connection.start(call));
    QVERIFY(finished.wait(waitBoundMs));
    QCOMPARE(finished.constFirst().constFirst().toByteArray(), QByteArray("<return>x</return>"));
    QCOMPARE(m_endpoint.requests().size(), 1);
    const RecordedRequest &sent = m_endpoint.requests().constFirst();
    const QByteArray expectedBody
        = WebServiceUtil::getSoapMessage(ClientSettings::serviceEndpointURL(), call.method, call.params)
              .toUtf8();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QByteArray(ClientSettings::servicePath));
    QCOMPARE(sent.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(sent.header("SOAPAction"), QByteArray("SOAPAction"));
    QCOMPARE(sent.header("Content-Length"), QByteArray::number(expectedBody.size()));
    QCOMPARE(sent.body, expectedBody);
    QVERIFY(!sent.body.contains("secret"));
    QVERIFY(sent.headerIndex("Content-Type") < sent.headerIndex("SOAPAction"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The endpoint is read once per process, so its server is up before the first call.
    RawHttpServer endpoint(300000);
    qputenv(ClientSettings::endpointOverrideVariable, endpoint.url().toString().toUtf8());
    TestConnectionLifecycle test(endpoint);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connection_lifecycle.moc"
