#include "KeyChainUtil.h"
#include "support/AppProbe.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Keys of this test process only, so that parallel tests never share an item.
QString privateKey(const char *name)
{
    return QStringLiteral("BRISA_TEST_%1_%2")
        .arg(QLatin1String(name))
        .arg(QCoreApplication::applicationPid());
}

// The items the Secret Service holds for a key, as the desktop's own tool lists them.
int storedItemCount(const QString &key)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("secret-tool"),
        { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"), key,
            QStringLiteral("user"), key });
    if (!tool.waitForFinished(30000))
        return -1;
    const QString listing = QString::fromUtf8(tool.readAll());
    return int(listing.count(
        QRegularExpression(QStringLiteral("^attribute\\.server = %1$").arg(QRegularExpression::escape(key)),
            QRegularExpression::MultilineOption)));
}

// Stores raw bytes the way the store keeps binary values, bypassing KeyChainUtil.
bool storeRawItem(const QString &key, const QByteArray &base64Data)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
        { QStringLiteral("store"), QStringLiteral("--label=") + key, QStringLiteral("server"), key,
            QStringLiteral("user"), key, QStringLiteral("type"), QStringLiteral("base64") });
    tool.write(base64Data);
    tool.closeWriteChannel();
    return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

bool fileTreeContains(const QString &root, const QList<QByteArray> &needles)
{
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        for (const QByteArray &needle : needles) {
            if (content.contains(needle))
                return true;
        }
    }
    return false;
}

} // namespace

class TestKeyChainUtil : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A warning here would mean the store was not reached, or a value failed to decode.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }
    void cleanup()
    {
        for (const char *name :
            { "replace", "roundtrip", "absent", "saveabsent", "undecodable", "shared", "events" })
            KeyChainUtil::deleteValue(privateKey(name));
        // The next test may reach the store by another road.
        KeyChainUtil::waitForWrites();
    }

    void saveReplacesWithOneItem_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("text by text") << QStringLiteral("13800000001") << QStringLiteral("13900000002");
        QTest::newRow("text by Chinese") << QStringLiteral("secret") << QStringLiteral("新密码");
        QTest::newRow("empty by text") << QString(QLatin1String("")) << QStringLiteral("token-2");
        QTest::newRow("text by empty") << QStringLiteral("token-1") << QString(QLatin1String(""));
    }
    void saveReplacesWithOneItem()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString key = privateKey("replace");
        KeyChainUtil::save(key, first);
        KeyChainUtil::save(key, second);
        // What the store holds, not the value on its way there.
        KeyChainUtil::waitForWrites();
        QCOMPARE(KeyChainUtil::load(key), std::optional<QString>(second));
        QCOMPARE(storedItemCount(key), 1);
    }

    void valueRoundTrips_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("phone") << QStringLiteral("13812345678");
        QTest::newRow("Chinese and emoji") << QStringLiteral("密码：荐宝通😀");
        QTest::newRow("Cyrillic with spaces") << QStringLiteral("  пароль  ");
        QTest::newRow("line break and quotes") << QStringLiteral("a\n\"b\"\\c");
        QTest::newRow("long token") << QString(4096, QLatin1Char('t'));
    }
    void valueRoundTrips()
    {
        QFETCH(QString, value);
        const QString key = privateKey("roundtrip");
        KeyChainUtil::save(key, value);
        KeyChainUtil::waitForWrites();
        QCOMPARE(KeyChainUtil::load(key), std::optional<QString>(value));
    }

    void absentAndDeletedLoadNothing()
    {
        const QString key = privateKey("absent");
        QCOMPARE(KeyChainUtil::load(key), std::nullopt);
        KeyChainUtil::deleteValue(key); // harmless when absent
        KeyChainUtil::save(key, QStringLiteral("value"));
        KeyChainUtil::deleteValue(key);
        KeyChainUtil::waitForWrites();
        QCOMPARE(KeyChainUtil::load(key), std::nullopt);
        QCOMPARE(storedItemCount(key), 0);
    }

    void savingAbsentDeletes()
    {
        const QString key = privateKey("saveabsent");
        KeyChainUtil::save(key, QStringLiteral("token"));
        KeyChainUtil::save(key, std::nullopt);
        KeyChainUtil::waitForWrites();
        QCOMPARE(KeyChainUtil::load(key), std::nullopt);
        QCOMPARE(storedItemCount(key), 0);
    }

    void deletingPasswordKeepsPhoneAndToken()
    {
        const QString phone = KeyChainUtil::KEY_USER_PHONE;
        const QString password = KeyChainUtil::KEY_USER_PWD;
        const QString token = KeyChainUtil::KEY_TOKEN;
        KeyChainUtil::save(phone, QStringLiteral("13800138000"));
        KeyChainUtil::save(password, QStringLiteral("pw-123"));
        KeyChainUtil::save(token, QStringLiteral("tok-456"));

        KeyChainUtil::deleteValue(password);
        KeyChainUtil::waitForWrites();

        QCOMPARE(KeyChainUtil::load(password), std::nullopt);
        QCOMPARE(KeyChainUtil::load(phone), std::optional<QString>(QStringLiteral("13800138000")));
        QCOMPARE(KeyChainUtil::load(token), std::optional<QString>(QStringLiteral("tok-456")));
        for (const QString &key : { phone, token })
            KeyChainUtil::deleteValue(key);
    }

    void undecodableValueLoadsNothing()
    {
        const QString key = privateKey("undecodable");
        QVERIFY(storeRawItem(key, QByteArray("\xff\xfe\x80").toBase64()));
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("Unarchive of %1 failed: the stored data is not UTF-8 text").arg(key)));
        QCOMPARE(KeyChainUtil::load(key), std::nullopt);
    }

    // Another process changes the store between this process's calls: nothing may be cached.
    void valueSharedWithOtherProcess()
    {
        const QString key = privateKey("shared");
        KeyChainUtil::save(key, QStringLiteral("from-test"));
        KeyChainUtil::waitForWrites(); // before another process reads the store
        ProbeResult probe = runProbe({ QStringLiteral("load"), key, QStringLiteral("keeps") });
        QVERIFY(probe.finished);
        QCOMPARE(probe.output,
            (QStringList { key + QStringLiteral("=from-test"), QStringLiteral("kept across runs") }));

        QVERIFY(runProbe({ QStringLiteral("save"), key, QStringLiteral("从助手来") }).finished);
        QCOMPARE(KeyChainUtil::load(key), std::optional<QString>(QStringLiteral("从助手来")));

        QVERIFY(runProbe({ QStringLiteral("delete"), key }).finished);
        QCOMPARE(KeyChainUtil::load(key), std::nullopt);
    }

    void callsDoNotRunCallerEvents()
    {
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        int ticks = 0;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        QTRY_VERIFY(ticks > 0); // the timer is live on this thread

        const QString key = privateKey("events");
        const int ticksBefore = ticks;
        QElapsedTimer elapsed;
        elapsed.start();
        // Long enough for the 1 ms timer to have come due many times.
        for (int round = 0; round == 0 || elapsed.elapsed() < 50; ++round) {
            KeyChainUtil::save(key, QString::number(round));
            // The write and the load both reach the store, not the value on its way.
            KeyChainUtil::waitForWrites();
            QCOMPARE(KeyChainUtil::load(key), std::optional<QString>(QString::number(round)));
        }
        QCOMPARE(ticks, ticksBefore);
        QTRY_VERIFY(ticks > ticksBefore);
    }

    // A login saves three values: the caller goes on at once (the store takes milliseconds per
    // write), reads what it wrote meanwhile, and the store holds it all once written.
    void savesDoNotWaitForTheStore()
    {
        const QString key = privateKey("events");
        const QString other = privateKey("roundtrip");
        QElapsedTimer clock;
        clock.start();
        KeyChainUtil::save(key, QStringLiteral("13800138000"));
        KeyChainUtil::save(other, QStringLiteral("token-1"));
        KeyChainUtil::save(key, QStringLiteral("13900139000"));
        const qint64 savingNs = clock.nsecsElapsed();
        QCOMPARE(KeyChainUtil::load(key), std::optional<QString>(QStringLiteral("13900139000")));
        clock.restart();
        KeyChainUtil::waitForWrites();
        const qint64 writingNs = clock.nsecsElapsed();
        QVERIFY2(savingNs < writingNs,
            qPrintable(QStringLiteral("saving took %1 us, the store %2 us")
                           .arg(savingNs / 1000)
                           .arg(writingNs / 1000)));
        QCOMPARE(storedItemCount(key), 1);
        QCOMPARE(runProbe({ QStringLiteral("load"), key, QStringLiteral("load"), other }).output,
            QStringList({ key + QStringLiteral("=13900139000"), other + QStringLiteral("=token-1") }));
    }

    // No session bus at all: values last for the process, in memory only.
    void noStoreKeepsValuesInMemory()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = probeEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
            QStringLiteral("unix:path=") + home.filePath("no-bus"));
        env.insert(QStringLiteral("HOME"), home.path());
        for (const char *variable :
            { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
            env.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
        const QString password = QStringLiteral("pw-不在文件里-7431");
        const QString token = QStringLiteral("token-9f8e7d6c");
        const QString pwdKey = KeyChainUtil::KEY_USER_PWD;
        const QString tokenKey = KeyChainUtil::KEY_TOKEN;

        const ProbeResult probe = runProbe(
            { "save", pwdKey, password, "save", tokenKey, token, "load", pwdKey, "load", tokenKey, "delete",
                tokenKey, "load", tokenKey, "save-absent", pwdKey, "load", pwdKey, "keeps" },
            env);

        QVERIFY(probe.finished);
        QCOMPARE(probe.exitCode, 0);
        QCOMPARE(probe.output,
            QStringList(
                { pwdKey + u'=' + password, tokenKey + u'=' + token, tokenKey + QStringLiteral(" absent"),
                    pwdKey + QStringLiteral(" absent"), QStringLiteral("this run only") }));
        QCOMPARE(countLogLines(probe, QStringLiteral("brisa.keychain")), 1);
        const QString log = probe.logLines.join(u'\n');
        QVERIFY(!log.contains(password) && !log.contains(token));
        const QList<QByteArray> secrets { password.toUtf8(), token.toUtf8(), password.toUtf8().toBase64(),
            token.toUtf8().toBase64() };
        QVERIFY2(!fileTreeContains(home.path(), secrets), "a secret was written to a file");
    }
};

QTEST_GUILESS_MAIN(TestKeyChainUtil)
#include "tst_keychainutil.moc"
