// Transport and answer faults from a loopback server, through the real screens: each fault
// ends in the screen's own failure path, nothing crashes and the stored credentials stay.
#include "BRISAUtil.h"
#include "BusiRecommendViewController.h"
#include "LoginController.h"
#include "SoapConnection.h"
#include "SqliteUtil.h"
#include "UpdateVersionUtil.h"
#include "UserInfoController.h"
#include "support/CannedService.h"
#include "support/ScreenHarness.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The loopback server the endpoint points at, for the whole process.
std::unique_ptr<CannedService> s_service;

// Upper bound on each wait for a call to end. A fault that the client should notice through its
// own time-out or limits must be noticed within these ten seconds, or the row fails.
constexpr int answerTimeoutMs = 10000;
const QString storedPhone = QStringLiteral("13800138000");
const QString storedPassword = QStringLiteral("stored-password");
const QString storedToken = QStringLiteral("stored-token");
const QString networkMessage = QStringLiteral("数据请求失败，\n请检查您的手机网络！");
const QString recommendToast = QStringLiteral("网络链接失败，请确认您的网络已打开");

// What a screen would take as a success, so that only the fault can make it fail.
QString successFor(const QString &screen)
{
    if (screen == u"login")
        return QStringLiteral(R"({"status":0,"token":"token-from-the-fault-server"})");
    if (screen == u"recommend")
        return QStringLiteral("0");
    if (screen == u"update")
        return QStringLiteral(
            R"([{"id":1,"busiName":"我的收藏","busiCode":"","busiIcon":"icon_favorite.png",)"
            R"("busiAlias":"WDSC","busiDesc":"","busiMoney":"","isLeaf":0,"parentId":0},)"
            R"({"id":501,"busiName":"新春流量包","busiCode":"XCLLB","busiIcon":"","busiAlias":"XCLLB",)"
            R"("busiDesc":"节日流量","busiMoney":"8元/月","isLeaf":1,"parentId":1}])");
    return QStringLiteral(R"({"opName":"王晓明"})");
}

QByteArray envelopeFor(const QString &screen)
{
    // Enciphered with the default key of encrypt(), so an undamaged envelope would be read as a
    // success. The wrong key case builds its own envelope with explicit key arguments.
    return CannedService::envelope(DES3Util::encrypt(successFor(screen)));
}

QByteArray headers(int contentLength)
{
    // The length is the caller's to choose and need not match what is sent after it; the cases
    // that break off mid-body announce more than they deliver.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(contentLength) + "\r\nConnection: close\r\n\r\n";
}

QByteArray padded(const QByteArray &body, int size)
{
    // Spaces after the closing tag keep the XML well-formed, so padding alone does not spoil the
    // answer. A body already longer than the size is left as it is: qMax turns the negative
    // difference into 0.
    return body + QByteArray(qMax(0, size - int(body.size())), ' ');
}

// A client limit to tighten for the fault, because the server's script alone would not trip it
// quickly. The tests apply it to the connection before the faulty call starts.
enum class Knob { None, RateFloor, SizeCap };
// How the screen is to end: the transport failed, or an answer came that is no success.
enum class Ending { NetworkFailure, NotASuccess };

// One planned fault: what the server plays, which client limit is tightened and how the screen
// must end. The defaults suit a plain transport failure, so those cases give only the script.
struct Fault
{
    ServerScript script;
    Knob knob = Knob::None;
    Ending ending = Ending::NetworkFailure;
};

// Picks the fault by its row name and builds it around the success of the given screen. The names
// must match those in the faults list exactly; a name without a branch of its own gets the last
// case, the answer under a foreign key.
Fault faultFor(const QString &fault, const QString &screen)
{
    const QByteArray success = envelopeFor(screen);
    if (fault == u"reset before the body")
        return { ServerScript::reset() };
    if (fault == u"reset during the body") {
        ServerScript script;
        // The header announces the whole body but only half follows. With a 600-byte envelope the
        // client is told 600, gets 300 and then sees the reset, so it cannot take the part for a
        // complete answer.
        script.answer = headers(int(success.size())) + success.left(success.size() / 2);
        script.ending = ServerScript::Ending::Reset;
        return { script };
    }
    if (fault == u"idle past the time-out")
        return { ServerScript::stall(headers(int(success.size())) + success.left(10)) };
    if (fault == u"trickle below the rate floor") {
        // The length is taken from the padded body, so header and content agree and only the pace
        // is wrong.
        const QByteArray body = padded(success, 8192);
        return { ServerScript::trickle(headers(int(body.size())) + body, 16, 100), Knob::RateFloor };
    }
    if (fault == u"oversized answer") {
        // At least 65536 bytes against the cap of 4096 that the tests set for this knob, sixteen
        // times too many. The content is still a valid success, so only the cap can make the call
        // fail.
        const QByteArray body = padded(success, 64 * 1024);
        return { ServerScript::http(200, "OK", body), Knob::SizeCap };
    }
    // A status of 500 that comes with a body counts as an answer, not as a lost network, so the
    // screen must show its own failure message.
    if (fault == u"500 with a SOAP fault")
        return { ServerScript::http(500, "Internal Server Error",
                     "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>boom</faultstring>"
                     "</soap:Fault></soap:Body></soap:Envelope>"),
            Knob::None, Ending::NotASuccess };
    if (fault == u"500 without a SOAP fault")
        return { ServerScript::http(500, "Internal Server Error", "Internal Server Error"), Knob::None,
            Ending::NotASuccess };
    // Not followed: its own short body is the answer.
    if (fault == u"302")
        return { ServerScript::http(302, "Found", "moved", "Location: /elsewhere\r\n"), Knob::None,
            Ending::NotASuccess };
    // Here the envelope is cut, not the transfer: the first two thirds are passed as the complete
    // body. The client gets an answer it cannot parse, unlike the reset during the body, which is
    // a transport failure.
    if (fault == u"truncated envelope")
        return { ServerScript::http(200, "OK", success.left(success.size() * 2 / 3)), Knob::None,
            Ending::NotASuccess };
    // The bytes ff and fe never occur in UTF-8, and c3 must be followed by a continuation byte,
    // which the parenthesis is not. They go right behind the opening return tag.
    if (fault == u"invalid UTF-8")
        return { ServerScript::http(200, "OK",
                     CannedService::envelope(QString()).replace("<return>", "<return>\xff\xfe\xc3(")),
            Knob::None, Ending::NotASuccess };
    // wrong key: a well-formed answer enciphered with a key the client does not have.
    const QString wrong = DES3Util::encrypt(
        successFor(screen), QByteArray("0123456789abcdefghijklmn"), QByteArray("87654321"));
    return { ServerScript::http(200, "OK", CannedService::envelope(wrong)), Knob::None, Ending::NotASuccess };
}

// Both row names and the keys for faultFor(). Eleven faults give 33 rows over the three screens
// and 11 for the catalogue download.
const QStringList faults { "reset before the body", "reset during the body", "idle past the time-out",
    "trickle below the rate floor", "oversized answer", "500 with a SOAP fault", "500 without a SOAP fault",
    "302", "truncated envelope", "invalid UTF-8", "wrong key" };

// Snapshot of the credentials for comparison before and after a call. The optionals keep an absent
// entry apart from an empty one, so a value that appears or disappears counts as a change.
struct Stored
{
    std::optional<QString> phone, password, token;
    static Stored read()
    {
        return { StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE),
            StoredCredentials::load(KeyChainUtil::KEY_USER_PWD),
            StoredCredentials::load(KeyChainUtil::KEY_TOKEN) };
    }
    bool operator==(const Stored &) const = default;
};

// The catalogue file's bytes with those of its journals, as a digest.
QByteArray catalogueDigest()
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const QString path = SqliteUtil().dbFilePath();
    // The suffix goes into the digest even when the file cannot be opened, which marks where each
    // file's bytes begin. A missing journal therefore counts the same as an empty one.
    for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-journal") }) {
        QFile file(path + suffix);
        digest.addData(suffix.toUtf8());
        if (file.open(QIODevice::ReadOnly))
            digest.addData(file.readAll());
    }
    return digest.result();
}

} // namespace

class TestHardeningFaults : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void cleanup();
    void faultEndsInTheScreensFailurePath_data();
    void faultEndsInTheScreensFailurePath();
    void faultDuringCatalogueDownloadKeepsTheCatalogue_data();
    void faultDuringCatalogueDownloadKeepsTheCatalogue();
    // Last: it takes the server away for good.
    void refusedConnectionShowsTheNetworkMessage_data();
    void refusedConnectionShowsTheNetworkMessage();

private:
    // Pushes the screen with the stored state it needs and starts its call.
    SoapConnection *open(const QString &screen);
    void checkFailurePath(const QString &screen, Ending ending);

    std::unique_ptr<ScreenHarness> m_harness;
    // Neither pointer owns its object. Both turn null when it is deleted, so the checks after a
    // call can ask whether the screen survived without touching freed memory.
    QPointer<ViewController> m_screen;
    QPointer<SoapConnection> m_connection;
};

// Qt Test runs this after each data row, including one that a failed check ended early. The
// harness goes first, so the credentials are not cleared while it still exists.
void TestHardeningFaults::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

// Prepares a screen and returns its connection without triggering the call; checkFailurePath()
// does that. The gap lets the caller set limits on the connection first.
SoapConnection *TestHardeningFaults::open(const QString &screen)
{
    // The login screen works from this empty store, with phone and password only typed into its
    // fields; the other two continue as a logged-in user.
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
    if (screen == u"login") {
        auto *login = new LoginController;
        m_screen = m_harness->push(login);
        login->userPhoneText()->setText(storedPhone);
        login->userPwdText()->setText(storedPassword);
        return login->connection();
    }
    StoredCredentials::logIn(storedPhone, storedPassword, storedToken);
    if (screen == u"recommend") {
        auto *recommend = new BusiRecommendViewController;
        BusiInfo info;
        info.busiId = 101;
        info.busiName = QStringLiteral("流量包10元");
        info.busiCode = QStringLiteral("LLB10");
        info.isLeaf = 1;
        recommend->setBusiInfo(info);
        m_screen = m_harness->push(recommend);
        recommend->phoneTextField()->setText(QStringLiteral("13912345678"));
        return recommend->connection();
    }
    // Not pushed yet, because pushing this screen is what starts its call. checkFailurePath() does
    // it once the limits are set.
    auto *info = new UserInfoController;
    m_screen = info;
    return info->connection();
}

void TestHardeningFaults::faultEndsInTheScreensFailurePath_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("screen");
    for (const QString &fault : faults) {
        for (const char *screen : { "login", "recommend", "info" })
            QTest::addRow("%s / %s", qPrintable(fault), screen) << fault << QString::fromLatin1(screen);
    }
}

void TestHardeningFaults::faultEndsInTheScreensFailurePath()
{
    QFETCH(QString, fault);
    QFETCH(QString, screen);
    const Fault planned = faultFor(fault, screen);
    s_service->server().setScript(planned.script);
    SoapConnection *connection = m_connection = open(screen);
    // Must come after open(), which creates the connection's screen, and before
    // checkFailurePath(), which starts the call.
    if (planned.knob == Knob::RateFloor)
        connection->setRateFloor(2048, 500);
    if (planned.knob == Knob::SizeCap)
        connection->setMaxAnswerBytes(4096);
    checkFailurePath(screen, planned.ending);
}

void TestHardeningFaults::faultDuringCatalogueDownloadKeepsTheCatalogue_data()
{
    QTest::addColumn<QString>("fault");
    for (const QString &fault : faults)
        QTest::newRow(qPrintable(fault)) << fault;
}

void TestHardeningFaults::faultDuringCatalogueDownloadKeepsTheCatalogue()
{
    QFETCH(QString, fault);
    StoredCredentials::clear();
    StoredCredentials::set(KeyChainUtil::KEY_DATA_VERSION, QStringLiteral("201001010000"));
    m_harness = std::make_unique<ScreenHarness>();
    QFile::remove(SqliteUtil().dbFilePath());
    SqliteUtil().createDatabase();
    UpdateVersionUtil util;

    // The agent's own check offers a newer catalogue.
    s_service->answer(QStringLiteral(R"({"status":2,"phoneUpdateCfg":{"updateContent":"新增流量业务",)"
                                     R"("versionCode":"2.0","releaseDate":"2031-05-06 07:08"}})"));
    util.checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!util.connection()->busy(), answerTimeoutMs);
    AlertView *offer = m_harness->topAlert();
    QVERIFY(offer);
    QCOMPARE(offer->tag(), int(UpdateVersionUtil::NewCatalogueTag));

    const Fault planned = faultFor(fault, QStringLiteral("update"));
    s_service->server().setScript(planned.script);
    if (planned.knob == Knob::RateFloor)
        util.connection()->setRateFloor(2048, 500);
    if (planned.knob == Knob::SizeCap)
        util.connection()->setMaxAnswerBytes(4096);
    const QByteArray catalogueBefore = catalogueDigest();
    offer->tapButton(UpdateVersionUtil::UpdateButton);
    QVERIFY(util.connection()->busy());
    // Over once the download is installed or refused off the UI thread and its outcome shown.
    QTRY_VERIFY_WITH_TIMEOUT(!util.busy(), answerTimeoutMs);

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertMessage(),
        planned.ending == Ending::NetworkFailure ? networkMessage : QStringLiteral("数据更新失败！"));
    QCOMPARE(catalogueDigest(), catalogueBefore);
    QCOMPARE(BRISAUtil::getDataVersion(), QStringLiteral("201001010000"));
    StoredCredentials::set(KeyChainUtil::KEY_DATA_VERSION, std::nullopt);
}

void TestHardeningFaults::refusedConnectionShowsTheNetworkMessage_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("login") << "login";
    QTest::newRow("recommend") << "recommend";
    QTest::newRow("info") << "info";
}

void TestHardeningFaults::refusedConnectionShowsTheNetworkMessage()
{
    QFETCH(QString, screen);
    // The endpoint variable keeps the old address, where nothing listens any more, so connecting
    // is refused. The first row destroys the server; for the later rows the reset does nothing.
    s_service.reset();
    CannedService::running() = nullptr;
    m_connection = open(screen);
    checkFailurePath(screen, Ending::NetworkFailure);
}

// Triggers the call of the screen prepared by open() and checks how it ends. A failed check
// returns from this helper only, so both callers use it as their last step.
void TestHardeningFaults::checkFailurePath(const QString &screen, Ending ending)
{
    const Stored before = Stored::read();
    if (screen == u"login")
        qobject_cast<LoginController *>(m_screen.data())->loginAction();
    else if (screen == u"recommend")
        qobject_cast<BusiRecommendViewController *>(m_screen.data())->submitButtonPressed();
    else
        m_harness->push(m_screen.data());
    QVERIFY(m_connection);
    QVERIFY2(m_connection->busy(), "the call is under way");
    // The connection may be deleted while this waits. That also ends the wait, and the check on
    // the screen below then tells whether the screen went with it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_connection || !m_connection->busy(), answerTimeoutMs);

    QVERIFY2(m_screen, "the screen stays on the stack");
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    QVERIFY2(Stored::read() == before, "the stored credentials are untouched");
    // This screen reports a lost network by a toast instead of an alert, so it leaves before the
    // alert checks that hold for the other cases.
    if (screen == u"recommend" && ending == Ending::NetworkFailure) {
        QCOMPARE(m_harness->toastTexts(), QStringList { recommendToast });
        QVERIFY(m_harness->alerts().isEmpty());
        return;
    }
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlert()->buttonTitles(), QStringList { QStringLiteral("确定") });
    if (ending == Ending::NetworkFailure) {
        QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
        QCOMPARE(m_harness->topAlertMessage(), networkMessage);
    } else if (screen == u"login") {
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("用户名或密码错误,请确认后重试!"));
    } else if (screen == u"recommend") {
        QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("错误提示"));
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("短信发送失败，请稍后重试！"));
    } else {
        QCOMPARE(m_harness->topAlertMessage(), QString::fromUtf8(UserInfoController::noDetailsMessage));
    }
}

int main(int argc, char **argv)
{
    // A catalogue file of this test's own.
    QTemporaryDir dataHome;
    // Set before the application and any store exist, so the catalogue path is resolved inside the
    // temporary directory. That directory is declared first and so removed last, after the test
    // and the application.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QGuiApplication app(argc, argv);
    s_service = std::make_unique<CannedService>();
    qputenv(ClientSettings::endpointOverrideVariable, s_service->endpoint().toUtf8());
    CannedService::running() = s_service.get();
    TestHardeningFaults test;
    const int result = QTest::qExec(&test, argc, argv);
    CannedService::running() = nullptr;
    // As a global the server would otherwise outlive the application object, which is local to
    // main. It is already null when the refused connection rows have run.
    s_service.reset();
    return result;
}

#include "tst_hardening_faults.moc"
