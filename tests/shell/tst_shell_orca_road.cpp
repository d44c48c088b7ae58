// What Orca itself says along one road through the real window, on a real development service
// on loopback: home → category → business → recommendation → login → records chart → toast.
// Orca runs beside the client on the same desktop (scripts/with-a11y-desktop), its speech going
// to a speech server that does not exist, so it writes what it would say to its debug log at
// once. The keyboard moves the focus as an agent's Tab does; at each step Orca must have said
// the screen's title, the business about to be recommended, the query's results and the toast.
//
// Run by scripts/orca-road, which keeps the transcript (BRISA_ORCA_TRANSCRIPT) in docs/.
#include "support/ClientShell.h"

#include "BrisaViews.h"
#include "support/ServiceProcess.h"
#include "support/StoredCredentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr int speechTimeoutMs = 30000;
constexpr int answerTimeoutMs = 15000;

// Orca with its own settings: speech on, to a factory that does not exist, no braille, no
// sound; everything it would say goes to its debug log.
class Orca
{
public:
    bool start()
    {
        if (!m_prefs.isValid())
            return false;
        QFile settings(m_prefs.filePath(QStringLiteral("user-settings.conf")));
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        const char *absent = "\"speechServerFactory\": \"brisa_absent_speech_server\", "
                             "\"speechFactoryModules\": [\"brisa_absent_speech_server\"]";
        settings.write(QByteArray("{\"general\": {") + absent
            + ", \"enableSpeech\": true, \"enableBraille\": false, \"enableSound\": false, "
              "\"enableTutorialMessages\": false, \"activeProfile\": [\"Default\", \"default\"], "
              "\"startingProfile\": [\"Default\", \"default\"]}, "
              "\"profiles\": {\"default\": {\"profile\": [\"Default\", \"default\"], "
            + absent + "}}, \"pronunciations\": {}, \"keybindings\": {}}\n");
        settings.close();
        // Orca writes its debug log through a buffer unless the log is a terminal: script(1)
        // gives it one, and copies each line to the log file as it comes.
        m_log = m_prefs.filePath(QStringLiteral("debug.out"));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_prefs.filePath(QStringLiteral("script.out")));
        m_process.start(QStringLiteral("script"),
            { QStringLiteral("--quiet"), QStringLiteral("--flush"), QStringLiteral("--return"),
                QStringLiteral("--command"),
                QStringLiteral("exec orca -u '%1' --debug-file /dev/tty").arg(m_prefs.path()), m_log });
        return m_process.waitForStarted() && waitForSpeech(QStringLiteral("Screen reader on"), 30000);
    }

    void stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    // Every line Orca has spoken so far. Read on from where the last call stopped: the test's
    // own thread answers Orca's questions over the bus, and must not be held up reading.
    QStringList spoken() const
    {
        // "SPEECH OUTPUT: 'text'" then the voice, or a key's name and the voice; the text may
        // run over several lines (a toast's line break).
        static const QRegularExpression entry(QStringLiteral("SPEECH OUTPUT: '(.*?)'(?: voice=\\w+)? ?\\{"),
            QRegularExpression::DotMatchesEverythingOption);
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly) || !log.seek(m_read))
            return m_said;
        const QByteArray fresh = log.readAll();
        const qsizetype complete = fresh.lastIndexOf('\n') + 1;
        m_read += complete;
        m_pending += QString::fromUtf8(fresh.left(complete));
        qsizetype end = 0;
        for (const QRegularExpressionMatch &match : entry.globalMatch(m_pending)) {
            const QString said = match.captured(1).simplified();
            if (!said.isEmpty())
                m_said << said;
            end = match.capturedEnd();
        }
        // Keep an entry whose end has not come yet.
        const qsizetype open = m_pending.indexOf(QStringLiteral("SPEECH OUTPUT"), end);
        m_pending = open < 0 ? QString() : m_pending.mid(open);
        return m_said;
    }

    // Waits until a line spoken after the first `from` lines contains `text`.
    bool waitForSpeech(const QString &text, int timeoutMs = speechTimeoutMs, qsizetype from = 0) const
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList said = spoken();
                return std::any_of(said.cbegin() + std::min(from, said.size()), said.cend(),
                    [&](const QString &line) { return line.contains(text); });
            },
            timeoutMs);
    }

    QString logPath() const { return m_log; }

    // Waits until Orca has worked through what it was told: its debug log stops growing.
    bool waitUntilIdle(int timeoutMs = 60000) const
    {
        qint64 last = -1;
        int still = 0;
        return QTest::qWaitFor(
            [&] {
                const qint64 size = QFileInfo(m_log).size();
                still = size == last ? still + 1 : 0;
                last = size;
                QTest::qWait(100);
                return still >= 10;
            },
            timeoutMs);
    }

private:
    QTemporaryDir m_prefs;
    QString m_log;
    QProcess m_process;
    mutable qint64 m_read = 0;
    mutable QString m_pending;
    mutable QStringList m_said;
};

} // namespace

class TestOrcaRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void orcaSpeaksAlongTheRoad();

private:
    ShellDriver &app() { return m_client.app(); }
    // Starts a step of the transcript; what Orca says from now on belongs to it.
    void step(const QString &what);
    // Orca has said `text` since the step began.
    bool said(const QString &text);
    // Tab, as an agent presses it, until the focus is on `objectName` (or, with an empty name,
    // anywhere inside the screen on top).
    bool tabTo(const QString &objectName = QString());
    bool focusWithinTopScreen() const;
    bool typeInto(const QString &objectName, const QString &text);
    bool press(const QStringList &xdotoolArguments);

    ClientShell m_client;
    Orca m_orca;
    qsizetype m_stepStart = 0;
    QStringList m_transcript;
};

void TestOrcaRoad::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    StoredCredentials::clear();
    QVERIFY2(m_orca.start(), "Orca does not start");
}

void TestOrcaRoad::cleanupTestCase()
{
    m_transcript << QString() << QStringLiteral("## everything Orca said, in order") << m_orca.spoken();
    const QString path = qEnvironmentVariable("BRISA_ORCA_TRANSCRIPT");
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(m_transcript.join(u'\n').toUtf8() + '\n');
    // Orca's whole debug log, when asked for (it goes with Orca's folder).
    const QString debugCopy = qEnvironmentVariable("BRISA_ORCA_DEBUG_LOG");
    if (!debugCopy.isEmpty()) {
        QFile::remove(debugCopy);
        QFile::copy(m_orca.logPath(), debugCopy);
    }
    m_client.stop();
    m_orca.stop();
    StoredCredentials::clear();
}

void TestOrcaRoad::step(const QString &what)
{
    // Each step starts with Orca done with the one before (its full debug log makes it slow).
    m_orca.waitUntilIdle();
    const QStringList spoken = m_orca.spoken();
    m_stepStart = spoken.size();
    m_transcript << QStringLiteral("## ") + what;
}

bool TestOrcaRoad::said(const QString &text)
{
    const bool heard = m_orca.waitForSpeech(text, speechTimeoutMs, m_stepStart);
    // What Orca said in this step so far, for the transcript and the failure message.
    const QStringList spoken = m_orca.spoken().mid(m_stepStart);
    for (const QString &line : spoken) {
        if (!m_transcript.contains(QStringLiteral("  ") + line) || line.contains(text))
            m_transcript << QStringLiteral("  ") + line;
    }
    if (!heard)
        qWarning("Orca did not say \"%s\"; it said:\n%s", qPrintable(text), qPrintable(spoken.join(u'\n')));
    m_stepStart += spoken.size();
    return heard;
}

bool TestOrcaRoad::focusWithinTopScreen() const
{
    QQuickWindow *window = m_client.app().ui().window();
    QQuickItem *stack = m_client.app().ui().findItem(
        QStringLiteral("tabStack%1").arg(m_client.delegate().tabBarController()->selectedIndex()));
    auto *page = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    for (QQuickItem *at = window->activeFocusItem(); page && at; at = at->parentItem()) {
        if (at == page)
            return true;
    }
    return false;
}

bool TestOrcaRoad::press(const QStringList &xdotoolArguments)
{
    // Through the X server, as a keyboard's keys come: Orca hears them with their key names
    // (keys made up inside Qt reach it without one, and its key handler fails on them).
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), xdotoolArguments);
    return QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000)
        && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

bool TestOrcaRoad::typeInto(const QString &objectName, const QString &text)
{
    // The keys reach the field once the reader has let each through.
    QQuickItem *field = app().ui().findItem(objectName);
    if (!field)
        return false;
    field->forceActiveFocus();
    // Orca is to know where the focus is before the keys come, as it does when a person moves
    // there: it echoes no key typed into a password field.
    return m_orca.waitUntilIdle()
        && press({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), text })
        && app().waitForText(objectName, text, answerTimeoutMs);
}

bool TestOrcaRoad::tabTo(const QString &objectName)
{
    QQuickWindow *window = app().ui().window();
    for (int presses = 0; presses < 40; ++presses) {
        QQuickItem *focus = window->activeFocusItem();
        // The named item, or the one it holds (a box's text).
        const bool there = objectName.isEmpty() ? focusWithinTopScreen()
                                                : focus
                && (focus->objectName() == objectName
                    || (focus->parentItem() && focus->parentItem()->objectName() == objectName));
        if (there)
            return true;
        // Qt's bridge first offers each key to the reader and delivers it once the reader lets
        // it through: one press at a time, as a person presses them.
        if (!press({ QStringLiteral("key"), QStringLiteral("Tab") }))
            return false;
        // Sometimes the same item again (the last of a chain): the next press moves on.
        [[maybe_unused]] const bool moved
            = QTest::qWaitFor([&] { return window->activeFocusItem() != focus; }, 5000);
    }
    return false;
}

void TestOrcaRoad::orcaSpeaksAlongTheRoad()
{
    step(QStringLiteral("home: the window comes up and the focus goes into the home screen"));
    QVERIFY2(m_client.start(), qPrintable(m_client.lastError()));
    QVERIFY(said(QStringLiteral("荐宝通")));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("荐宝通")));

    step(QStringLiteral("category: 套餐资费 tapped, Tab into its list"));
    QVERIFY(app().tap("mosaicButton2") && app().waitForScreen(2, "套餐资费"));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("套餐资费")));

    step(QStringLiteral("business: 基础套餐 tapped, Tab into its list"));
    QVERIFY(app().tap("busiRow0") && app().waitForScreen(3, "基础套餐"));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("基础套餐")));

    step(QStringLiteral("recommendation: 58元商旅套餐 tapped, Tab through the form"));
    QVERIFY(app().tap("busiRow1") && app().waitForScreen(4, "业务推荐"));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("业务推荐")));
    QVERIFY(tabTo(QStringLiteral("phoneTextField")));
    QVERIFY(typeInto("phoneTextField", "13912345678"));
    QVERIFY(tabTo(QStringLiteral("busiNameTextview")));
    QVERIFY(said(QStringLiteral("58元商旅套餐")));
    QVERIFY(tabTo(QStringLiteral("busiDescTextView")));
    QVERIFY(said(QStringLiteral("业务简介")));

    step(QStringLiteral("login: 推荐 asks for the login first; 登录 opens the login screen"));
    QVERIFY(app().tap("rightBarButton"));
    QVERIFY(said(QStringLiteral("必须用户登陆后才能推荐业务")));
    QVERIFY(app().tap("sheetButton0") && app().waitForScreen(5, "用户登录"));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("用户登录")));
    QVERIFY(typeInto("userPhoneText", ServiceProcess::demoPhone()));
    QVERIFY(typeInto("userPwdText", ServiceProcess::demoPassword()));
    QVERIFY(tabTo(QStringLiteral("userPwdText")));
    QVERIFY(said(QStringLiteral("password")));
    QVERIFY(app().tap("rightBarButton") && app().waitForScreen(4, "业务推荐", answerTimeoutMs));

    step(QStringLiteral("records chart: the account tab, 推荐记录, 查询, then 图表"));
    QVERIFY(app().tap("tabButton1") && app().waitForScreen(1, "我的荐宝通"));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("我的荐宝通")));
    QVERIFY(app().tap("userRow2") && app().waitForScreen(2, "推荐记录"));
    QVERIFY(tabTo());
    QVERIFY(said(QStringLiteral("推荐记录")));
    QVERIFY(app().tap("rightBarButton") && app().waitForItem("resultsChartButton", answerTimeoutMs));
    QVERIFY(said(QStringLiteral("个月")));
    QVERIFY(tabTo(QStringLiteral("resultsChartButton")));
    QVERIFY(press({ QStringLiteral("key"), QStringLiteral("space") }));
    QVERIFY(app().waitForItem("chartBar0"));
    QVERIFY(said(QStringLiteral("图表")));

    step(QStringLiteral("toast: back to the business list, its row's sheet, 加入收藏"));
    QVERIFY(app().tap("tabButton0") && app().waitForScreen(4, "业务推荐"));
    QVERIFY(app().tap("backButton") && app().waitForScreen(3, "基础套餐"));
    QVERIFY(app().tap("busiRow1Accessory") && app().waitForItem("sheetButton0"));
    // The toast is gone after three seconds: Orca, slowed by its full debug log, is to have
    // caught up by then, or the node it asks about is gone.
    QVERIFY(m_orca.waitUntilIdle());
    QVERIFY(app().tap("sheetButton0"));
    QVERIFY(said(QStringLiteral("被成功添加到收藏夹中")));
}

int main(int argc, char **argv)
{
    return ServiceProcess::runTests(
        argc, argv, [] { return new TestOrcaRoad; }, [] { QuickTestWindow::useSoftwareRendering(); });
}

#include "tst_shell_orca_road.moc"
