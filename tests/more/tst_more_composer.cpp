// The SMS composer of the toolkit layer: whether the system can take a message, decided by
// the default application for sms: URLs in this process's own XDG folders and asked in the
// background, and the URL that hands a message over.
#include "support/ScreenFixtures.h"

#include "MessageComposer.h"
#include "SmsCapability.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

PrivateDesktop *desktop = nullptr;

// Truncates, so a shorter text leaves nothing of an older one behind, and closes the file on
// return, before anything reads it. A failed open marks the test as failed but returns only from
// this helper; the caller goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// The tests share one SmsCapability instance, which keeps its last answer from test to test. Those
// that look at the answer therefore call refreshCanSendText() first, after setting up the desktop
// files.
class TestMessageComposer : public QObject
{
    Q_OBJECT

private slots:
    // Clears the files but not the remembered answer.
    void init() { desktop->removeSmsHandler(); }
    void canSendTextNeedsAnSmsApplication_data();
    void canSendTextNeedsAnSmsApplication();
    void answerIsAskedInTheBackground();
    void tapBeforeTheAnswerWaitsWithTheEventLoopRunning();
    void askingAgainWhileAskingGivesTheNewerAnswer();
    void slowOrMissingXdgMimeIsBounded();
    void messageUrlCarriesTheBodyWhole_data();
    void messageUrlCarriesTheBodyWhole();
    void sendHandsTheMessageToTheSystemOnce();
};

void TestMessageComposer::canSendTextNeedsAnSmsApplication_data()
{
    // An empty mimeTypes or defaults means that file is not written at all.
    QTest::addColumn<QByteArray>("mimeTypes");
    QTest::addColumn<QByteArray>("defaults");
    QTest::addColumn<bool>("expected");

    const QByteArray smsDefault = "x-scheme-handler/sms=brisa-test-sms.desktop\n";
    QTest::newRow("nothing") << QByteArray() << QByteArray() << false;
    // Being named as the default is not enough; the desktop entry must exist too.
    QTest::newRow("default names a missing application") << QByteArray() << smsDefault << false;
    QTest::newRow("an application for other schemes")
        << QByteArray("x-scheme-handler/tel;") << QByteArray() << false;
    QTest::newRow("an application that takes sms:")
        << QByteArray("x-scheme-handler/sms;") << QByteArray() << true;
    // The entry itself does not list sms:, but the default in mimeapps.list is enough once the
    // entry exists. The row before shows the reverse: a listed type without a default.
    QTest::newRow("made the default for sms:") << QByteArray("text/plain;") << smsDefault << true;
}

void TestMessageComposer::canSendTextNeedsAnSmsApplication()
{
    QFETCH(QByteArray, mimeTypes);
    QFETCH(QByteArray, defaults);
    QFETCH(bool, expected);
    if (!mimeTypes.isEmpty()) {
        writeFile(desktop->dataHome() + QStringLiteral("/applications/brisa-test-sms.desktop"),
            "[Desktop Entry]\nType=Application\nName=Messages\nExec=true %u\nMimeType=" + mimeTypes + "\n");
    }
    if (!defaults.isEmpty())
        writeFile(
            desktop->configHome() + QStringLiteral("/mimeapps.list"), "[Default Applications]\n" + defaults);

    // A screen that offers SMS appears, then the agent taps.
    MessageComposer::refreshCanSendText();
    QCOMPARE(MessageComposer::canSendText(), expected);
}

void TestMessageComposer::answerIsAskedInTheBackground()
{
    desktop->installSmsHandler();
    SmsCapability &capability = SmsCapability::instance();
    // Connected before the question is asked, so the answer cannot slip by unseen.
    QSignalSpy answered(&capability, &SmsCapability::answered);

    MessageComposer::refreshCanSendText();
    QVERIFY2(capability.isQuerying(), "the question runs while the event loop goes on");
    QVERIFY(answered.wait(serviceWaitMs));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().toBool(), true);

    // A tap after the answer takes it as it is, without asking the system again.
    desktop->removeSmsHandler();
    // Still true although the handler is gone: the remembered answer is used until the next
    // refresh.
    QVERIFY(MessageComposer::canSendText());
    QVERIFY(!capability.isQuerying());
}

void TestMessageComposer::tapBeforeTheAnswerWaitsWithTheEventLoopRunning()
{
    desktop->installSmsHandler();
    MessageComposer::refreshCanSendText();
    QVERIFY(SmsCapability::instance().isQuerying());
    bool timerRan = false;
    // A zero timer fires only when an event loop runs, and this test runs none itself. If timerRan
    // is set afterwards, canSendText() ran one while it waited.
    QTimer::singleShot(0, qApp, [&timerRan] { timerRan = true; });

    QVERIFY(MessageComposer::canSendText());
    QVERIFY2(timerRan, "timers ran while the tap waited for the answer");
    QVERIFY(!SmsCapability::instance().isQuerying());
}

void TestMessageComposer::askingAgainWhileAskingGivesTheNewerAnswer()
{
    // No handler exists yet, so this first question is heading for a no. The handler arrives while
    // it is still open, and the second refresh must win over it.
    MessageComposer::refreshCanSendText();
    QVERIFY(SmsCapability::instance().isQuerying());
    desktop->installSmsHandler();
    MessageComposer::refreshCanSendText();
    QVERIFY(MessageComposer::canSendText());

    desktop->removeSmsHandler();
    MessageComposer::refreshCanSendText();
    // The same in the other direction: a remembered yes gives way to a fresh no.
    QVERIFY(!MessageComposer::canSendText());
}

void TestMessageComposer::slowOrMissingXdgMimeIsBounded()
{
    SmsCapability &capability = SmsCapability::instance();
    desktop->installSmsHandler();
    MessageComposer::refreshCanSendText();
    // Leaves a yes as the remembered answer, which the timeout case below must keep.
    QVERIFY(MessageComposer::canSendText());

    // Our own xdg-mime first on the search path, and a short bound, until the test ends.
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    // Works through its destructor, so the search path and the time limit are put back even when a
    // failed QVERIFY returns early. The path is read when the object is made, before the test
    // changes it.
    struct Restore
    {
        QByteArray path = qgetenv("PATH");
        ~Restore()
        {
            qputenv("PATH", path);
            SmsCapability::instance().setQueryTimeoutMs(SmsCapability::defaultQueryTimeoutMs);
        }
    } restore;
    const QString hung = tools.filePath(QStringLiteral("xdg-mime"));
    // exec replaces the shell with sleep, so ending the started process ends the sleep as well and
    // leaves no child running.
    writeFile(hung, "#!/bin/sh\nexec sleep 30\n");
    // A newly written file is not executable, and the search for a program would pass over it.
    QVERIFY(QFile::setPermissions(hung, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The old path stays behind the new folder because the script still has to find sleep.
    qputenv("PATH", tools.path().toUtf8() + ':' + restore.path);
    // 300 ms against a 30 second sleep, so the limit is always what ends the wait.
    capability.setQueryTimeoutMs(300);

    // An xdg-mime that never answers is given up at the bound; the tap keeps the answer it had.
    QTest::ignoreMessage(QtWarningMsg, "canSendText: xdg-mime did not answer");
    MessageComposer::refreshCanSendText();
    QVERIFY(MessageComposer::canSendText());
    QVERIFY(!capability.isQuerying());

    // Without xdg-mime there is no way to hand a message over.
    QVERIFY(QFile::remove(hung));
    qputenv("PATH", tools.path().toUtf8());
    // ignoreMessage() also demands the message: the test fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "canSendText: xdg-mime is not available");
    MessageComposer::refreshCanSendText();
    // Unlike a timeout, a missing tool turns the earlier yes into a no.
    QVERIFY(!MessageComposer::canSendText());
}

void TestMessageComposer::messageUrlCarriesTheBodyWhole_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("Chinese and a web address")
        << QStringLiteral("推荐业务快捷又方便！下载地址：http://127.0.0.1:8080/download?os=linux&v=1");
    // Unescaped, & would split the query, # would start a fragment and % an escape, so each would
    // cut or change the body.
    QTest::newRow("URL delimiters") << QStringLiteral("a b&c=d?e#f%g+h/i;j");
    QTest::newRow("line break") << QStringLiteral("第一行\n第二行");
    QTest::newRow("empty") << QString();
}

void TestMessageComposer::messageUrlCarriesTheBodyWhole()
{
    QFETCH(QString, body);
    const QUrl url = MessageComposer::messageUrl(body);

    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), "sms");
    QVERIFY(url.path().isEmpty());
    QVERIFY(url.toEncoded().startsWith("sms:?body="));
    const QUrlQuery query(url);
    // A single item shows that no & inside the body was taken as a separator.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
}

void TestMessageComposer::sendHandsTheMessageToTheSystemOnce()
{
    OpenedUrls opened;
    ScreenOverlays overlays;
    auto *composer = new MessageComposer;
    // Turns null when the composer is deleted, which the last check waits for.
    QPointer<MessageComposer> alive(composer);
    composer->setBody(QStringLiteral("你好"));
    QSignalSpy finished(composer, &MessageComposer::didFinishWithResult);
    composer->present();
    QCOMPARE(overlays.shownSheets(), QList<ActionSheet *> { composer });
    QCOMPARE(composer->cancelButtonIndex(), int(MessageComposer::CancelButton));

    composer->tapButton(MessageComposer::SendButton);
    // A double tap. The composer has to survive the first one and ignore the second; the counts
    // below expect one URL and one result.
    composer->tapButton(MessageComposer::SendButton);

    QCOMPARE(opened.urls, QList<QUrl> { MessageComposer::messageUrl(QStringLiteral("你好")) });
    QCOMPARE(finished.size(), 1);
    QVERIFY(overlays.shownSheets().isEmpty());
    QTRY_VERIFY2(!alive, "a composer nobody owns goes away once closed");
}

int main(int argc, char **argv)
{
    // Static, so that the folders outlive the application and the global never dangles.
    static PrivateDesktop privateDesktop;
    desktop = &privateDesktop;
    QGuiApplication app(argc, argv);
    TestMessageComposer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_more_composer.moc"
