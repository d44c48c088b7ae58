// The connection's fixed log lines as every calling screen leaves them: a call that fails on
// the network and a call that cannot start are each logged once, by the connection, with the
// line the screen's connection is set to write.
#include "BRISAUtil.h"
#include "BusiRecommendViewController.h"
#include "LoginController.h"
#include "MyAccountController.h"
#include "PlaceHoldetForTextView.h"
#include "QinyouNetViewController.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "SuggestViewController.h"
#include "UpdateVersionUtil.h"
#include "UserBankController.h"
#include "UserInfoController.h"
#include "UserQueryController.h"
#include "support/CannedService.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

#include <QPointer>

#include <functional>

namespace {

constexpr int answerTimeoutMs = 8000;
const QString storedPhone = QStringLiteral("13800138000");

BusiInfo business(const QString &code)
{
    BusiInfo info;
    info.busiId = 101;
    info.busiName = QStringLiteral("流量包10元");
    info.busiCode = code;
    info.isLeaf = 1;
    return info;
}

// A screen ready to call: its connection, and what makes it send.
struct Caller
{
    QPointer<SoapConnection> connection;
    std::function<void()> send;
};

bool isConnectionLine(const QString &line)
{
    return line.startsWith(u"ERROR") || line.contains(u"theConnection");
}

} // namespace

class TestConnectionScreenLogs : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void eachEndIsLoggedOnce_data();
    void eachEndIsLoggedOnce();

private:
    Caller open(const QString &screen);

    std::unique_ptr<ScreenHarness> m_harness;
    std::unique_ptr<UpdateVersionUtil> m_updater;
};

void TestConnectionScreenLogs::init()
{
    StoredCredentials::clear();
    StoredCredentials::logIn(storedPhone, QStringLiteral("secret"));
    m_harness = std::make_unique<ScreenHarness>();
}

void TestConnectionScreenLogs::cleanup()
{
    m_updater.reset();
    m_harness.reset();
    StoredCredentials::clear();
}

Caller TestConnectionScreenLogs::open(const QString &screen)
{
    if (screen == u"login") {
        auto *login = m_harness->push(new LoginController);
        login->userPhoneText()->setText(storedPhone);
        login->userPwdText()->setText(QStringLiteral("secret"));
        return { login->connection(), [login] { login->loginAction(); } };
    }
    if (screen == u"binding") {
        auto *binding = m_harness->push(new MyAccountController);
        binding->deleteuttonPressed();
        binding->userPhoneText()->setText(storedPhone);
        binding->userPwdText()->setText(QStringLiteral("secret"));
        return { binding->connection(), [binding] { binding->bindButtonPressed(); } };
    }
    if (screen == u"personal information" || screen == u"bank information") {
        // These ask while they load.
        AccountDetailsController *details = screen == u"personal information"
            ? static_cast<AccountDetailsController *>(new UserInfoController)
            : new UserBankController;
        return { details->connection(), [this, details] { m_harness->push(details); } };
    }
    if (screen == u"records") {
        auto *records = m_harness->push(new UserQueryController);
        return { records->connection(), [records] { records->searchButtonPressed(); } };
    }
    if (screen == u"business recommendation") {
        auto *recommend = new BusiRecommendViewController;
        recommend->setBusiInfo(business(QStringLiteral("LLB10")));
        m_harness->push(recommend);
        recommend->phoneTextField()->setText(QStringLiteral("13912345678"));
        return { recommend->connection(), [recommend] { recommend->submitButtonPressed(); } };
    }
    if (screen == u"family recommendation") {
        auto *family = new QinyouNetViewController;
        family->setBusiInfo(business(QStringLiteral("QNQYW")));
        m_harness->push(family);
        family->mainPhoneTextField()->setText(QStringLiteral("13912345601"));
        family->subPhoneTextField()->setText(QStringLiteral("13912345602"));
        return { family->connection(), [family] { family->submitButtonPressed(); } };
    }
    if (screen == u"feedback") {
        auto *feedback = m_harness->push(new SuggestViewController);
        feedback->placeHoldetForTextView()->setText(QStringLiteral("希望增加宽带业务"));
        return { feedback->connection(), [feedback] { feedback->sendSuggest(); } };
    }
    m_updater = std::make_unique<UpdateVersionUtil>();
    UpdateVersionUtil *updater = m_updater.get();
    return { updater->connection(), [updater] {
                updater->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
            } };
}

void TestConnectionScreenLogs::eachEndIsLoggedOnce_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("cannotStart"); // else the network fails
    QTest::addColumn<QString>("line"); // the line, or its beginning for "ERROR: "

    const QStringList described { "login", "binding", "personal information", "bank information", "records",
        "family recommendation", "feedback" };
    const QStringList fixed { "business recommendation", "version check" };
    for (const QString &screen : described + fixed) {
        QTest::addRow("%s, network failure", qPrintable(screen))
            << screen << false << (fixed.contains(screen) ? "ERROR with theConenction" : "ERROR: ");
        QTest::addRow("%s, cannot start", qPrintable(screen)) << screen << true << "theConnection is NULL";
    }
}

void TestConnectionScreenLogs::eachEndIsLoggedOnce()
{
    QFETCH(QString, screen);
    QFETCH(bool, cannotStart);
    QFETCH(QString, line);
    CannedService &service = *CannedService::running();
    Caller caller = open(screen);
    QVERIFY(caller.connection);
    if (cannotStart) {
        // A call already in flight keeps the screen's own from starting.
        service.stall();
        QVERIFY(caller.connection->start(
            ServiceOperations::queryVersionInfo(QStringLiteral("1.0"), QStringLiteral("201210261800"))));
    } else {
        service.resetConnections();
    }

    LogCapture log;
    caller.send();
    if (!cannotStart)
        QTRY_VERIFY_WITH_TIMEOUT(!caller.connection->busy(), answerTimeoutMs);

    QStringList written;
    for (const QString &text : log.all()) {
        if (isConnectionLine(text.section(QStringLiteral(": "), 1)))
            written << text;
    }
    QCOMPARE(written.size(), 1);
    QVERIFY2(
        written.first().startsWith(QStringLiteral("brisa.connection: ") + line), qPrintable(written.first()));
}

ACCOUNT_CANNED_TEST_MAIN(TestConnectionScreenLogs)
#include "tst_connection_screen_logs.moc"
