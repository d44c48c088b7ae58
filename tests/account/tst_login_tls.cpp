// The login screen over HTTPS against the real development service, its certificate issued by an
// authority this test makes with openssl and adds to the process's TLS configuration, as an
// operator would add the platform's own. A certificate for another name, or from an authority
// nobody added, reaches the screen's failure message.
#include "ClientSettings.h"
#include "LoginController.h"
#include "SoapConnection.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

constexpr int answerTimeoutMs = 10000;

// Certificates made with the openssl command: two authorities and what each signs.
class TestAuthorities
{
public:
    bool make()
    {
        return authority("ca") && authority("stranger") && issue("localhost", "localhost", "ca")
            && issue("other-name", "other.example", "ca") && issue("unknown-issuer", "localhost", "stranger");
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString error() const { return m_error; }

private:
    bool openssl(const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral("openssl"), arguments);
        if (process.waitForFinished(30000) && process.exitCode() == 0)
            return true;
        m_error = QStringLiteral("openssl %1: %2")
                      .arg(arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    bool authority(const QString &name)
    {
        return openssl({ "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", name + ".key", "-out", name + ".crt", "-days", "2", "-subj",
            "/CN=" + name + " test authority" });
    }
    bool issue(const QString &name, const QString &host, const QString &issuer)
    {
        QFile names(path(name + ".ext"));
        if (!names.open(QIODevice::WriteOnly)
            || names.write("subjectAltName=DNS:" + host.toUtf8() + "\n") < 0)
            return false;
        names.close();
        return openssl({ "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + host })
            && openssl(
                { "x509", "-req", "-in", name + ".csr", "-CA", issuer + ".crt", "-CAkey", issuer + ".key",
                    "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".crt" });
    }

    QTemporaryDir m_dir;
    QString m_error;
};

TestAuthorities &authorities()
{
    static TestAuthorities made;
    return made;
}

// The files the service reads at start; each case puts the certificate it needs there.
QString servedCertificate()
{
    return authorities().path(QStringLiteral("served.crt"));
}
QString servedKey()
{
    return authorities().path(QStringLiteral("served.key"));
}

bool serve(const QString &name)
{
    QFile::remove(servedCertificate());
    QFile::remove(servedKey());
    return QFile::copy(authorities().path(name + ".crt"), servedCertificate())
        && QFile::copy(authorities().path(name + ".key"), servedKey());
}

} // namespace

class TestLoginTls : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

public:
    explicit TestLoginTls(ServiceProcess &service)
        : m_service(service)
    { }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginOverHttps();
    void refusedCertificateReachesTheFailureMessage_data();
    void refusedCertificateReachesTheFailureMessage();

private:
    void restartWith(const QString &certificate);
    void logIn();

    ServiceProcess &m_service;
    std::unique_ptr<ScreenHarness> m_harness;
    QPointer<LoginController> m_screen;
};

void TestLoginTls::initTestCase()
{
    QVERIFY(QUrl(QString::fromUtf8(qgetenv(ClientSettings::endpointOverrideVariable))).scheme() == u"https");
    // The authority the service's certificate comes from, added in this process only.
    const auto authority = QSslCertificate::fromPath(authorities().path(QStringLiteral("ca.crt")));
    QCOMPARE(authority.size(), 1);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(authority.first());
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void TestLoginTls::init()
{
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
}

void TestLoginTls::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

void TestLoginTls::restartWith(const QString &certificate)
{
    m_service.stop();
    QVERIFY(serve(certificate));
    QVERIFY2(m_service.start(), qPrintable(m_service.errorText()));
}

void TestLoginTls::logIn()
{
    m_screen = new LoginController;
    m_harness->push(m_screen.data());
    m_screen->userPhoneText()->setText(ServiceProcess::demoPhone());
    m_screen->userPwdText()->setText(ServiceProcess::demoPassword());
    m_screen->loginAction();
    // An accepted login closes the screen, which then goes.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen || !m_screen->connection()->busy(), answerTimeoutMs);
}

void TestLoginTls::loginOverHttps()
{
    restartWith(QStringLiteral("localhost"));
    logIn();
    QVERIFY2(m_harness->nothingShown(), qPrintable(m_harness->topAlertMessage()));
    const std::optional<QString> token = StoredCredentials::load(KeyChainUtil::KEY_TOKEN);
    QVERIFY(token && !token->isEmpty());
}

void TestLoginTls::refusedCertificateReachesTheFailureMessage_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::newRow("issued for another name") << QStringLiteral("other-name");
    QTest::newRow("issued by an authority nobody added") << QStringLiteral("unknown-issuer");
}

void TestLoginTls::refusedCertificateReachesTheFailureMessage()
{
    QFETCH(QString, certificate);
    restartWith(certificate);
    const qsizetype loginsBefore = m_service.log().count(" login ");
    logIn();
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
    // Nothing of the login reached the service.
    QCOMPARE(m_service.log().count(" login "), loginsBefore);
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (!authorities().make() || !serve(QStringLiteral("localhost"))) {
        std::fprintf(stderr, "%s\n", qPrintable(authorities().error()));
        return 1;
    }
    ServiceProcess::Options options;
    options.extraArguments
        = { QStringLiteral("--tls-cert"), servedCertificate(), QStringLiteral("--tls-key"), servedKey() };
    ServiceProcess service(options);
    if (!service.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(service.errorText()));
        return 1;
    }
    // The name the certificate is issued for; read once by the client settings, before any test.
    QUrl endpoint(service.endpoint());
    endpoint.setHost(QStringLiteral("localhost"));
    qputenv(ClientSettings::endpointOverrideVariable, endpoint.toString().toUtf8());
    TestLoginTls test(service);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_login_tls.moc"
