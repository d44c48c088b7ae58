// A whole session with a distinctive agent (login, a recommendation, the personal details,
// logout) against the real service, with every log line of both sides kept in files; then
// every file the client and the service wrote is searched for the password and the token,
// in clear and in the client's cipher text. None may be there.
#include "BusiRecommendViewController.h"
#include "DES3Util.h"
#include "LoginController.h"
#include "MyAccountController.h"
#include "SoapConnection.h"
#include "UserInfoController.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

constexpr int answerTimeoutMs = 10000;
const QString agentPhone = QStringLiteral("13755501234");
const QString agentPassword = QStringLiteral("Audit#Pw-7Q39172zx");

// The shapes a secret could take in a file: clear (UTF-8 and UTF-16) and enciphered the way
// the client sends it, as it is and percent-encoded.
QList<std::pair<QString, QByteArray>> formsOf(const QString &name, const QString &secret)
{
    const QString cipher = DES3Util::encrypt(secret);
    return {
        { name + QStringLiteral(" in clear"), secret.toUtf8() },
        { name + QStringLiteral(" in UTF-16"),
            QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2) },
        { name + QStringLiteral(" enciphered"), cipher.toUtf8() },
        { name + QStringLiteral(" enciphered, percent-encoded"), QUrl::toPercentEncoding(cipher) },
    };
}

} // namespace

class TestHardeningSecrets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sessionLeavesNoSecretInAnyFile();

private:
    void logIn();
    void recommend();
    void openPersonalDetails();
    void logOut();
    // Files under the folders written by either side, with the forms of the secrets found in them.
    QStringList findings(const QList<std::pair<QString, QByteArray>> &forms) const;

    QTemporaryDir m_logs;
    std::unique_ptr<LogCapture> m_clientLog;
    std::unique_ptr<ScreenHarness> m_harness;
    QString m_token;
};

void TestHardeningSecrets::initTestCase()
{
    QVERIFY(m_logs.isValid());
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=true"));
    m_clientLog = std::make_unique<LogCapture>(LogCapture::Echo::On);
    QVERIFY(m_clientLog->writeTo(m_logs.filePath(QStringLiteral("client.log"))));
    ServiceProcess *service = ServiceProcess::running();
    QVERIFY(service);
    QVERIFY2(service->start(), qPrintable(service->errorText()));
    // The password goes in on standard input only.
    QVERIFY(!service
                 ->runSubcommand({ QStringLiteral("agent-set"), QStringLiteral("--phone"), agentPhone,
                                     QStringLiteral("--pbkdf2-iterations"), QStringLiteral("1000") },
                     agentPassword.toUtf8() + '\n')
                 .isNull());
    StoredCredentials::clear();
}

void TestHardeningSecrets::cleanupTestCase()
{
    m_harness.reset();
    StoredCredentials::clear();
    m_clientLog.reset();
}

void TestHardeningSecrets::logIn()
{
    m_harness = std::make_unique<ScreenHarness>();
    QPointer<LoginController> login = m_harness->push(new LoginController);
    login->userPhoneText()->setText(agentPhone);
    login->userPwdText()->setText(agentPassword);
    login->loginAction();
    QTRY_VERIFY_WITH_TIMEOUT(login.isNull() || !login->connection()->busy(), answerTimeoutMs);
    QTRY_VERIFY2_WITH_TIMEOUT(login.isNull(), "an accepted login closes the screen", answerTimeoutMs);
    m_token = StoredCredentials::load(KeyChainUtil::KEY_TOKEN).value_or(QString());
    QVERIFY2(m_token.size() >= 8, "the login stored a token");
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PWD), std::optional<QString>(agentPassword));
}

void TestHardeningSecrets::recommend()
{
    const QStringList before = ServiceProcess::running()->recommendations(agentPhone);
    auto *screen = new BusiRecommendViewController;
    BusiInfo info;
    info.busiId = 101;
    info.busiName = QStringLiteral("流量包10元");
    info.busiCode = QStringLiteral("LLB10");
    info.isLeaf = 1;
    screen->setBusiInfo(info);
    m_harness->push(screen);
    screen->phoneTextField()->setText(QStringLiteral("13912345678"));
    screen->submitButtonPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!screen->connection()->busy(), answerTimeoutMs);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("短信成功发送，谢谢您的支持！"));
    QCOMPARE(ServiceProcess::running()->recommendations(agentPhone).size(), before.size() + 1);
    m_harness->topAlert()->tapButton(0);
}

void TestHardeningSecrets::openPersonalDetails()
{
    auto *screen = m_harness->push(new UserInfoController);
    QTRY_VERIFY_WITH_TIMEOUT(!screen->connection()->busy(), answerTimeoutMs);
    QVERIFY2(m_harness->alerts().isEmpty(), qPrintable(m_harness->topAlertMessage()));
    m_harness->stack()->popViewControllerAnimated(false);
}

void TestHardeningSecrets::logOut()
{
    auto *screen = m_harness->push(new MyAccountController);
    screen->deleteuttonPressed();
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PWD));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
}

QStringList TestHardeningSecrets::findings(const QList<std::pair<QString, QByteArray>> &forms) const
{
    const QStringList roots { qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation), ServiceProcess::running()->dataDir(),
        m_logs.path() };
    QStringList found;
    for (const QString &root : roots) {
        if (root.isEmpty())
            continue;
        QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            for (const auto &[form, needle] : forms) {
                if (bytes.contains(needle))
                    found << form + QStringLiteral(": ") + file.fileName();
            }
        }
    }
    return found;
}

void TestHardeningSecrets::sessionLeavesNoSecretInAnyFile()
{
    logIn();
    recommend();
    openPersonalDetails();
    logOut();

    QFile serviceLog(m_logs.filePath(QStringLiteral("service.log")));
    QVERIFY(serviceLog.open(QIODevice::WriteOnly));
    serviceLog.write(ServiceProcess::running()->log());
    serviceLog.close();
    QVERIFY2(QFileInfo(m_logs.filePath(QStringLiteral("client.log"))).size() > 0, "the client logged");

    const auto forms
        = formsOf(QStringLiteral("password"), agentPassword) + formsOf(QStringLiteral("token"), m_token);
    // Once with the service running (its write-ahead log still there), once after it stopped.
    QStringList found = findings(forms);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    ServiceProcess::running()->stop();
    found = findings(forms);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

int main(int argc, char **argv)
{
    // The service inherits this: its debug lines are kept as well.
    qputenv("QT_LOGGING_RULES", "brisa.*.debug=true");
    return ServiceProcess::runTests(argc, argv, [] { return new TestHardeningSecrets; });
}

#include "tst_hardening_secrets.moc"
