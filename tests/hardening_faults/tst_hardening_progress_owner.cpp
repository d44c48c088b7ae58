// A progress alert has no buttons; only the answer to its request closes it. When the screen
// that owns the request goes first (popped, destroyed), its request goes with it and no answer
// comes: the alert must go too, or nothing can ever be touched again. Every owner of a
// progress alert, with a request the loopback server holds open.
#include "BusiRecommendViewController.h"
#include "LoginController.h"
#include "MyAccountController.h"
#include "PlaceHoldetForTextView.h"
#include "QinyouNetViewController.h"
#include "SuggestViewController.h"
#include "UpdateVersionUtil.h"
#include "UserBankController.h"
#include "UserInfoController.h"
#include "UserQueryController.h"
#include "support/CannedService.h"
#include "support/ScreenHarness.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// Drives one data row at a time through the same path: start() opens the named owner and gets its
// request going, the test body waits until the loopback server has counted it, then ends the owner
// and waits for the alert and its modal layer to go. init() and cleanup() wrap each row in a new
// harness, while the stored credentials and the canned service are shared by the whole process and
// so are reset before each row.
const QString storedPhone = QStringLiteral("13800138000");

// The two recommendation screens get the same entry apart from its code, which is the only field
// the caller chooses.
BusiInfo business(const QString &code)
{
    BusiInfo info;
    info.busiId = 301;
    info.busiName = QStringLiteral("省内亲友网");
    info.busiCode = code;
    info.isLeaf = 1;
    return info;
}

} // namespace

class TestProgressOwner : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void progressAlertGoesWithItsOwner_data();
    void progressAlertGoesWithItsOwner();

private:
    // Starts the owner's request; the owner (on the harness's stack when it is a screen).
    QObject *start(const QString &owner);

    std::unique_ptr<ScreenHarness> m_harness;
    // Filled by the version check row only; in the other rows it stays null and resetting it does
    // nothing.
    std::unique_ptr<UpdateVersionUtil> m_checker;
};

void TestProgressOwner::init()
{
    StoredCredentials::clear();
    StoredCredentials::logIn(storedPhone, QStringLiteral("secret"), QStringLiteral("token"));
    CannedService::running()->hold(QStringLiteral("0"));
    // The test waits for a request count of exactly 1, so requests of an earlier row must not be
    // counted.
    CannedService::running()->server().forget();
    m_harness = std::make_unique<ScreenHarness>();
}

void TestProgressOwner::cleanup()
{
    // Still set when a version check row failed half-way; the checker then goes while the harness
    // it was started under still stands.
    m_checker.reset();
    m_harness.reset();
    StoredCredentials::clear();
}

// The caller gets a plain pointer and no ownership: a screen belongs with the harness's stack, the
// version checker to m_checker. A name that matches no branch ends up at the version check.
QObject *TestProgressOwner::start(const QString &owner)
{
    if (owner == u"login") {
        auto *screen = m_harness->push(new LoginController);
        screen->userPhoneText()->setText(storedPhone);
        screen->userPwdText()->setText(QStringLiteral("secret"));
        screen->loginAction();
        return screen;
    }
    if (owner == u"account binding") {
        auto *screen = m_harness->push(new MyAccountController);
        screen->userPhoneText()->setText(QStringLiteral("13900139000"));
        screen->userPwdText()->setText(QStringLiteral("another"));
        screen->bindButtonPressed();
        return screen;
    }
    // Pushing this screen and the next one is all that is done here: no button is pressed, yet the
    // test expects their request too.
    if (owner == u"personal information")
        return m_harness->push(new UserInfoController);
    if (owner == u"bank information")
        return m_harness->push(new UserBankController);
    if (owner == u"records") {
        auto *screen = m_harness->push(new UserQueryController);
        screen->searchButtonPressed();
        return screen;
    }
    if (owner == u"feedback") {
        auto *screen = m_harness->push(new SuggestViewController);
        screen->placeHoldetForTextView()->setText(QStringLiteral("流量不够用"));
        screen->sendSuggest();
        return screen;
    }
    if (owner == u"business recommendation") {
        auto *screen = new BusiRecommendViewController;
        // The business is set before the push, so the screen already has it when it comes up.
        screen->setBusiInfo(business(QStringLiteral("LLB10")));
        m_harness->push(screen);
        screen->phoneTextField()->setText(QStringLiteral("13912345678"));
        screen->submitButtonPressed();
        return screen;
    }
    if (owner == u"family-network recommendation") {
        auto *screen = new QinyouNetViewController;
        screen->setBusiInfo(business(QStringLiteral("QNQYW")));
        m_harness->push(screen);
        screen->mainPhoneTextField()->setText(QStringLiteral("13912345601"));
        screen->subPhoneTextField()->setText(QStringLiteral("13912345602"));
        screen->submitButtonPressed();
        return screen;
    }
    // The checker is no screen and never enters the stack, so the fixture has to keep it alive
    // while its request is open.
    m_checker = std::make_unique<UpdateVersionUtil>();
    m_checker->checkVersionInfo(QStringLiteral("1.0"), QStringLiteral("201210261800"), true);
    return m_checker.get();
}

void TestProgressOwner::progressAlertGoesWithItsOwner_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("popped"); // else destroyed outright

    for (const char *screen : { "login", "account binding", "personal information", "bank information",
             "records", "feedback", "business recommendation", "family-network recommendation" }) {
        // Eight screens with two endings each, and the version check below with one, make 17 rows.
        // The row for login reads "login, popped".
        QTest::addRow("%s, popped", screen) << QString::fromLatin1(screen) << true;
        QTest::addRow("%s, destroyed", screen) << QString::fromLatin1(screen) << false;
    }
    QTest::newRow("version check, destroyed") << QStringLiteral("version check") << false;
}

void TestProgressOwner::progressAlertGoesWithItsOwner()
{
    QFETCH(QString, owner);
    QFETCH(bool, popped);

    // The guarded pointer turns null when the owner is destroyed, which is how the test later sees
    // that it is really gone.
    QPointer<QObject> requestOwner = start(owner);
    QVERIFY(requestOwner);
    // Only a request that has reached the server is certainly open; ending the owner earlier could
    // test a request that was never sent.
    QTRY_COMPARE(CannedService::running()->requestCount(), 1);
    AlertView *progress = m_harness->topAlert();
    QVERIFY(progress && progress->showsActivityIndicator());
    QCOMPARE(m_harness->alerts().size(), 1);

    // The checker must go through its unique_ptr: deleting it directly would leave m_checker to
    // delete it a second time. A destroyed screen, in contrast, is deleted while still on the
    // stack.
    if (owner == u"version check")
        m_checker.reset();
    else if (popped)
        QVERIFY(m_harness->stack()->popViewControllerAnimated(true) == requestOwner);
    else
        delete requestOwner.data();
    // Polled, as the pop is animated and the screen may outlive the call.
    QTRY_VERIFY(requestOwner.isNull());
    QTRY_VERIFY2(m_harness->alerts().isEmpty(), "no alert without buttons is left on screen");
    QVERIFY(!m_harness->overlays().isModal());
    QVERIFY(m_harness->nothingShown());
}

ACCOUNT_CANNED_TEST_MAIN(TestProgressOwner)
#include "tst_hardening_progress_owner.moc"
