// The client's options answer on the terminal before any GUI exists, so on a machine without
// a display too.
#include <QProcess>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("standardOutput"); // a part of it
        QTest::addColumn<QString>("standardError"); // a part of it

        const QString version = QStringLiteral("brisa " BRISA_PROJECT_VERSION "\n");
        QTest::newRow("--version") << QStringList { "--version" } << 0 << version << "";
        QTest::newRow("-v") << QStringList { "-v" } << 0 << version << "";
        QTest::newRow("--help") << QStringList { "--help" } << 0 << "-v, --version"
                                << "";
        QTest::newRow("-h") << QStringList { "-h" } << 0 << "--help-all"
                            << "";
        QTest::newRow("--help-all lists Qt's options")
            << QStringList { "--help-all" } << 0 << "--platform <platformName[:options]>"
            << "";
        QTest::newRow("Qt's options are known")
            << QStringList { "-platform", "offscreen", "-reverse", "--version" } << 0 << version << "";
        QTest::newRow("unknown option") << QStringList { "--no-such-option" } << 1 << ""
                                        << "brisa: Unknown option 'no-such-option'.\nTry 'brisa --help'";
        QTest::newRow("argument") << QStringList { "catalogue.sqlite3" } << 1 << ""
                                  << "brisa: Unexpected argument 'catalogue.sqlite3'.";
        QTest::newRow("option missing its value") << QStringList { "-platform" } << 1 << ""
                                                  << "Missing value after '-platform'.";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, standardOutput);
        QFETCH(QString, standardError);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(variable));
        QProcess brisa;
        brisa.setProcessEnvironment(environment);
        brisa.start(QStringLiteral(BRISA_CLIENT), arguments);
        QVERIFY(brisa.waitForFinished(30000));
        const QString out = QString::fromUtf8(brisa.readAllStandardOutput());
        const QString err = QString::fromUtf8(brisa.readAllStandardError());
        QCOMPARE(brisa.exitStatus(), QProcess::NormalExit);
        QVERIFY2(brisa.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(out.contains(standardOutput), qPrintable(out));
        QVERIFY2(err.contains(standardError), qPrintable(err));
        // Either it answered or it refused, never both.
        QVERIFY(exitCode == 0 ? err.isEmpty() : out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_shell_command_line.moc"
