// The manual pages as installed: dated and versioned in their footer as the changelog and the
// project have it, and the service's page naming every subcommand with exactly the options its
// --help gives.
#include "InstalledTree.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace InstalledTree;

namespace {

const QString version = QStringLiteral(BRISA_PROJECT_VERSION);

// A manual page of the root as man shows it, one line per paragraph line.
QString manualPage(const QString &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("250"));
    env.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    return run(QStringLiteral("man"),
        { QStringLiteral("-l"), inRoot(QStringLiteral("/usr/share/man/man1/%1.1.gz").arg(program)) }, env)
        .standardOutput;
}

// The options of each subcommand in a usage text: lines starting at INDENT with a subcommand name
// (then its positional argument and options, if any) and the lines continuing them (more
// indented, starting with an option).
QHash<QString, QSet<QString>> subcommandOptions(const QString &text, qsizetype indent)
{
    static const QRegularExpression entry(
        QStringLiteral("^ {%1}([a-z]+(?:-[a-z]+)*)(?: (?:[A-Z]+ )?\\[?--.*)?$"));
    static const QRegularExpression continuation(QStringLiteral("^ +\\[?--"));
    static const QRegularExpression option(QStringLiteral("--[a-z0-9-]+"));
    const QRegularExpression start(entry.pattern().arg(indent));
    QHash<QString, QSet<QString>> found;
    QString current;
    for (const QString &line : text.split(u'\n')) {
        const QRegularExpressionMatch match = start.match(line);
        if (match.hasMatch())
            current = match.captured(1);
        else if (current.isEmpty() || !continuation.match(line).hasMatch() || line.indexOf(u'-') <= indent) {
            current.clear();
            continue;
        }
        QSet<QString> &options = found[current];
        for (const QRegularExpressionMatch &each : option.globalMatch(line))
            options.insert(each.captured());
    }
    return found;
}

QString section(const QString &text, const QString &heading)
{
    const qsizetype start = text.indexOf(u'\n' + heading + u'\n');
    if (start < 0)
        return {};
    static const QRegularExpression nextHeading(QStringLiteral("\n[A-Z][A-Z ]+\n"));
    const qsizetype end = text.indexOf(nextHeading, start + heading.size() + 2);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

class TestInstallManuals : public QObject
{
    Q_OBJECT

private slots:
    void manualPagesNameVersionAndDate_data();
    void manualPagesNameVersionAndDate();
    void serviceManualPageHasEverySubcommandOption();
};

void TestInstallManuals::manualPagesNameVersionAndDate_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("client") << "brisa";
    QTest::newRow("service") << "brisa-service";
}

void TestInstallManuals::manualPagesNameVersionAndDate()
{
    // The footer man draws from .TH: the version, the newest changelog entry's date, the page.
    QFETCH(QString, program);
    const QStringList lines = manualPage(program).trimmed().split(u'\n');
    QVERIFY(lines.size() > 10);
    const QStringList footer = lines.last().split(QRegularExpression(QStringLiteral(" {2,}")));
    const QString date = releaseDate();
    QVERIFY(!date.isEmpty());
    QCOMPARE(
        footer, (QStringList { program + u' ' + version, date, program.toUpper() + QStringLiteral("(1)") }));
}

void TestInstallManuals::serviceManualPageHasEverySubcommandOption()
{
    // Every subcommand the service's --help names, with the same options, and no other.
    const Outcome help = run(inRoot(QStringLiteral("/usr/bin/brisa-service")), { QStringLiteral("--help") });
    QCOMPARE(help.exitCode, 0);
    const QHash<QString, QSet<QString>> inHelp = subcommandOptions(
        help.standardOutput.mid(help.standardOutput.indexOf(QStringLiteral("\nSubcommands"))), 2);
    const QHash<QString, QSet<QString>> inPage = subcommandOptions(
        section(manualPage(QStringLiteral("brisa-service")), QStringLiteral("SUBCOMMANDS")), 7);
    QVERIFY2(inHelp.size() >= 7, qPrintable(QStringList(inHelp.keys()).join(u' ')));
    QCOMPARE(
        QSet<QString>(inPage.keyBegin(), inPage.keyEnd()), QSet<QString>(inHelp.keyBegin(), inHelp.keyEnd()));
    for (auto it = inHelp.cbegin(); it != inHelp.cend(); ++it)
        QVERIFY2(inPage.value(it.key()) == it.value(),
            qPrintable(
                it.key() + QStringLiteral(": ") + QStringList(inPage.value(it.key()).values()).join(u' ')));
}

QTEST_MAIN(TestInstallManuals)
#include "tst_install_manuals.moc"
