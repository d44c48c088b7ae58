// The service while its PostgreSQL server is away: it will not start without it and says why,
// answers every request with a SOAP fault while it is down, and serves again once it is back,
// without a restart. The test stops and starts a scratch cluster of its own, so the one the
// other tests share is never disturbed.
#include "ServiceUnderTest.h"

#include "ScratchDatabase.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "WebServiceUtil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace ServiceOperations;

namespace {

const QString agent = ServiceUnderTest::demoPhone();
const QString password = ServiceUnderTest::demoPassword();

// scripts/pg-scratch on a folder of the test's own.
class OwnCluster
{
public:
    OwnCluster()
    {
        // The cluster's owner (postgres, under root) must get through to its folder.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0711);
    }
    ~OwnCluster() { run(QStringLiteral("stop")); }

    // The connection string on success, else empty.
    QString start() { return QString::fromUtf8(run(QStringLiteral("start"), { "--no-fsync" })).trimmed(); }
    bool stop() { return !run(QStringLiteral("stop")).isNull(); }

private:
    QByteArray run(const QString &command, const QStringList &options = {})
    {
        QProcess script;
        script.start(QStringLiteral("bash"),
            QStringList { QStringLiteral(BRISA_PG_SCRATCH), command, m_dir.filePath(QStringLiteral("pg")) }
                + options);
        if (!script.waitForFinished(60000) || script.exitCode() != 0) {
            qWarning("pg-scratch %s: %s", qPrintable(command), script.readAllStandardError().constData());
            return {};
        }
        const QByteArray out = script.readAllStandardOutput();
        return out.isNull() ? QByteArray("") : out;
    }

    QTemporaryDir m_dir;
};

bool isFault(const HttpAnswer &answer)
{
    return answer.status == 500 && answer.body.contains("<faultcode>") && answer.body.contains("Server");
}

} // namespace

class ServerStoreOutageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void doesNotStartWithoutIt();
    void faultsWhileDownAndRecovers();

private:
    HttpAnswer send(const ServiceUnderTest &service, const ServiceCall &call) const
    {
        return service.post(
            WebServiceUtil::getSoapMessage(service.endpoint(), call.method, call.params).toUtf8());
    }

    OwnCluster m_cluster;
    std::unique_ptr<ScratchDatabase> m_database;
    ServiceProcess::Options m_options = ServiceUnderTest::defaultOptions();
};

void ServerStoreOutageTest::initTestCase()
{
    const QString cluster = m_cluster.start();
    QVERIFY(!cluster.isEmpty());
    m_database = std::make_unique<ScratchDatabase>(cluster);
    QVERIFY2(!m_database->connectionString().isEmpty(), qPrintable(m_database->errorText()));
    m_options.database = m_database->connectionString();
}

void ServerStoreOutageTest::doesNotStartWithoutIt()
{
    QVERIFY(m_cluster.stop());
    {
        const ServiceUnderTest service(m_options);
        QVERIFY(!service.isReady());
        QVERIFY2(service.log().contains("cannot connect to PostgreSQL database brisa_scratch_"),
            service.log().constData());
        const AdminResult admin = service.admin({ "recommendations", "--phone", agent });
        QCOMPARE(admin.exitCode, 1);
        QVERIFY2(admin.standardError.contains("cannot connect to PostgreSQL database"),
            admin.standardError.constData());
    }
    QVERIFY(!m_cluster.start().isEmpty());
}

void ServerStoreOutageTest::faultsWhileDownAndRecovers()
{
    const ServiceUnderTest service(m_options);
    QVERIFY2(service.isReady(), qPrintable(service.errorText()));
    QVERIFY(!service.login(agent, password).isEmpty());

    QVERIFY(m_cluster.stop());
    // Each request meets the outage on its own, and none of them hangs.
    for (const ServiceCall &call : { login(agent, password), queryBusiInfo(),
             mockUpSMS(agent, businessSmsContent("13911110003", "NOSUCHBUSINESS0")) })
        QVERIFY2(isFault(send(service, call)), qPrintable(call.method));
    QVERIFY(service.isRunning());

    QVERIFY(!m_cluster.start().isEmpty());
    const QString token = service.login(agent, password);
    QVERIFY2(!token.isEmpty(), service.log().right(2000).constData());
    QVERIFY(hasMembers(jsonOf(service.call(queryUserInfo(agent, token)))));
    QCOMPARE(service.call(mockUpSMS(agent, businessSmsContent("13911110004", "NOSUCHBUSINESS0"))),
        QStringLiteral("0"));
    const QStringList stored = service.recommendations(agent);
    QCOMPARE(stored.filter(QStringLiteral("13911110004")).size(), 1);
    QCOMPARE(stored.filter(QStringLiteral("13911110003")).size(), 0);
}

QTEST_GUILESS_MAIN(ServerStoreOutageTest)
#include "tst_server_store_outage.moc"
