// The login and the binding screens against login answers made to order on a loopback server:
// what an accepted answer leaves in the credential store when its token is missing or odd.
#include "LoginController.h"
#include "MyAccountController.h"
#include "SoapConnection.h"
#include "support/CannedService.h"
#include "support/ScreenHarness.h"

#include <QPointer>

namespace {

constexpr int answerTimeoutMs = 8000;
const QString typedPhone = QStringLiteral("13900139000");
const QString typedPassword = QStringLiteral("typed-password");

using OptionalText = std::optional<QString>;

} // namespace

Q_DECLARE_METATYPE(OptionalText)

class TestAccountLoginAnswers : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void acceptedAnswerStoresOnlyARealToken_data();
    void acceptedAnswerStoresOnlyARealToken();

private:
    // Sends the typed account from the screen; the connection of the call.
    SoapConnection *send(const QString &screen);

    std::unique_ptr<ScreenHarness> m_harness;
};

void TestAccountLoginAnswers::init()
{
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
}

void TestAccountLoginAnswers::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

SoapConnection *TestAccountLoginAnswers::send(const QString &screen)
{
    if (screen == u"login") {
        auto *login = m_harness->push(new LoginController);
        login->userPhoneText()->setText(typedPhone);
        login->userPwdText()->setText(typedPassword);
        login->loginAction();
        return login->connection();
    }
    auto *binding = m_harness->push(new MyAccountController);
    binding->deleteuttonPressed();
    // What the logout left behind stands for a token kept from an earlier login.
    StoredCredentials::set(KeyChainUtil::KEY_TOKEN, QStringLiteral("earlier token"));
    binding->userPhoneText()->setText(typedPhone);
    binding->userPwdText()->setText(typedPassword);
    binding->bindButtonPressed();
    return binding->connection();
}

void TestAccountLoginAnswers::acceptedAnswerStoresOnlyARealToken_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<OptionalText>("storedToken");

    for (const QString &screen : { QStringLiteral("login"), QStringLiteral("binding") }) {
        QTest::addRow("%s: a token", qPrintable(screen))
            << screen << R"({"status":0,"token":"token-from-the-answer"})"
            << OptionalText("token-from-the-answer");
        QTest::addRow("%s: no token", qPrintable(screen)) << screen << R"({"status":0})" << OptionalText();
        QTest::addRow("%s: a null token", qPrintable(screen))
            << screen << R"({"status":0,"token":null})" << OptionalText();
    }
}

void TestAccountLoginAnswers::acceptedAnswerStoresOnlyARealToken()
{
    QFETCH(QString, screen);
    QFETCH(QString, answer);
    QFETCH(OptionalText, storedToken);
    StoredCredentials::set(KeyChainUtil::KEY_TOKEN, QStringLiteral("earlier token"));
    CannedService::running()->answer(answer);

    QPointer<SoapConnection> connection = send(screen);
    QVERIFY(connection && connection->busy());
    QTRY_VERIFY_WITH_TIMEOUT(!connection || !connection->busy(), answerTimeoutMs);

    QCOMPARE(CannedService::running()->lastOperation(), QStringLiteral("login"));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE), OptionalText(typedPhone));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_TOKEN), storedToken);
}

ACCOUNT_CANNED_TEST_MAIN(TestAccountLoginAnswers)
#include "tst_account_login_answers.moc"
