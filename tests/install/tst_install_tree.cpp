// The packages as installed: make_packages.sh has made them from this build tree and unpacked
// both into one scratch root. Their file lists, the validators' verdicts on what they install,
// one identity across desktop entry, metadata and window, and the programs run from the root.
#include "InstalledTree.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "WebServiceUtil.h"
#include "endtoend_service/ServiceRoundTrip.h"
#include "support/ServiceProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace InstalledTree;

namespace {

// Inspects the packages and the scratch root from outside, with paths put together from
// compile-time macros. Most tests pass an external tool or an installed program to run() and judge
// the Outcome, while two small parsers turn the desktop entry and the metainfo into hashes that
// can be compared key by key. A helper that cannot read its file returns an empty value, which the
// comparisons in the tests then reject. The last two tests go further and keep a program running:
// the client until it logs its first frame, the service for one login. No test needs another to
// have run first.
const QString appId = QStringLiteral(BRISA_APP_ID);
const QString version = QStringLiteral(BRISA_PROJECT_VERSION);

QString desktopEntryPath()
{
    return inRoot(QStringLiteral("/usr/share/applications/%1.desktop").arg(appId));
}

QString metainfoPath()
{
    return inRoot(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(appId));
}

QString packageFile(const QString &package)
{
    const QDir packages(QStringLiteral(BRISA_INSTALL_SCRATCH));
    const QStringList found = packages.entryList({ QStringLiteral("%1_%2_*.deb").arg(package, version) });
    return found.size() == 1 ? packages.filePath(found.first()) : QString();
}

// Blank lines and lines starting with # are dropped and the order is kept, because the caller
// compares the list with the package's contents entry by entry.
QStringList expectedFiles(const QString &package)
{
    QFile file(QStringLiteral(BRISA_EXPECTED_FILES_DIR "/%1.files").arg(package));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.startsWith(u'#'); });
    return lines;
}

// The keys of the desktop entry's main group.
QHash<QString, QString> desktopEntry()
{
    QFile file(desktopEntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> keys;
    // Other groups may repeat keys such as Name or Exec; only lines below the main group's header
    // count, until the next header.
    bool inMainGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // A line is split at its first equals sign, so a value may contain more of them:
        // Name[zh_CN]=荐宝通 has it at index 11, giving the key Name[zh_CN]. Lines without one, or
        // with nothing before it, are skipped.
        if (line.startsWith(u'['))
            inMainGroup = line == u"[Desktop Entry]";
        else if (const qsizetype equals = line.indexOf(u'='); inMainGroup && equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// Text of the metainfo elements that identify the component, by element name; the release
// by its version attribute.
QHash<QString, QString> metainfoIdentity()
{
    QFile file(metainfoPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> found;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == u"release") {
            found.insert(name, xml.attributes().value(QLatin1String("version")).toString());
            found.insert(
                QStringLiteral("release date"), xml.attributes().value(QLatin1String("date")).toString());
        } else if (name == u"name") {
            const QString language = xml.attributes().value(QLatin1String("xml:lang")).toString();
            found.insert(language.isEmpty() ? name : name + u'[' + language + u']', xml.readElementText());
        } else if (name == u"id" || name == u"launchable" || name == u"binary" || name == u"display_length")
            found.insert(name, xml.readElementText());
    }
    return xml.hasError() ? QHash<QString, QString> {} : found;
}

} // namespace

class TestInstallTree : public QObject
{
    Q_OBJECT

private slots:
    void packagesHoldTheirFiles_data();
    void packagesHoldTheirFiles();
    void desktopEntryValidates();
    void metainfoValidates_data();
    void metainfoValidates();
    void metainfoShowsOnlyPublishedAddresses_data();
    void metainfoShowsOnlyPublishedAddresses();
    void serviceUnitVerifies();
    void oneIdentityAcrossEntryMetadataAndWindow();
    void iconsAreRenderedAtTheirSizes();
    void commandLine_data();
    void commandLine();
    void clientShowsItsHomeScreen();
    void serviceAnswersOnLoopback();
};

void TestInstallTree::packagesHoldTheirFiles_data()
{
    // The second column lists only some of the dependencies: the test looks for these and accepts
    // others beside them.
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("someDependencies");

    // Library dependencies come from the binaries (dpkg-shlibdeps), QML modules and font by name.
    QTest::newRow("client") << "brisa"
                            << QStringList { "libqt6quick6", "libqt6keychain1",
                                   "qml6-module-qtquick-controls", "fonts-wqy-microhei" };
    QTest::newRow("service") << "brisa-service" << QStringList { "libqt6core6", "libsqlite3-0", "libssl3" };
}

void TestInstallTree::packagesHoldTheirFiles()
{
    QFETCH(QString, package);
    QFETCH(QStringList, someDependencies);
    const QString deb = packageFile(package);
    QVERIFY2(!deb.isEmpty(), qPrintable(package));

    const Outcome contents = run(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), deb });
    QCOMPARE(contents.exitCode, 0);
    QStringList paths;
    for (const QString &line : contents.standardOutput.split(u'\n', Qt::SkipEmptyParts)) {
        // mode owner size date time path
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // Exactly six fields also rules out symbolic links, whose line goes on with an arrow and a
        // target, and paths with spaces.
        QCOMPARE(fields.size(), 6);
        const QString &path = fields[5];
        // Directories end in a slash and count as executable too, but the mode check below asks
        // for the slash first and so expects the directory mode for them.
        const bool executable = path.endsWith(u'/') || path.startsWith(u"./usr/bin/");
        QVERIFY2(fields[0]
                == (path.endsWith(u'/') ? "drwxr-xr-x"
                        : executable    ? "-rwxr-xr-x"
                                        : "-rw-r--r--"),
            qPrintable(line));
        // Files must belong to root in the archive, whoever built the package.
        QVERIFY2(fields[1] == u"root/root", qPrintable(line));
        paths.append(path);
    }
    // Compared as lists: the expected file has to name the directories as well, in the archive's
    // order and with the leading "./".
    QCOMPARE(paths, expectedFiles(package));

    const Outcome depends
        = run(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), deb, QStringLiteral("Depends") });
    QCOMPARE(depends.exitCode, 0);
    // The pattern wants the whole package name: libssl3 is found in "libc6, libssl3 (>= 3.0)", but
    // libssl3-dev would not do, as a space, a comma or the end has to follow.
    for (const QString &dependency : someDependencies)
        QVERIFY2(depends.standardOutput.contains(
                     QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(dependency))),
            qPrintable(dependency + QStringLiteral(" not in ") + depends.standardOutput));
}

void TestInstallTree::desktopEntryValidates()
{
    const Outcome outcome = run(QStringLiteral("desktop-file-validate"), { desktopEntryPath() });
    QCOMPARE(outcome.exitCode, 0);
    // Warnings can come with exit code 0, so any output fails the test.
    QCOMPARE(outcome.standardOutput + outcome.standardError, QString());
}

void TestInstallTree::metainfoValidates_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("installed") << metainfoPath();
    QTest::newRow("with https addresses") << QStringLiteral(BRISA_PUBLISHED_METAINFO);
}

void TestInstallTree::metainfoValidates()
{
    QFETCH(QString, file);
    const Outcome outcome = run(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), file });
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.standardOutput + outcome.standardError));
    // Errors, warnings and pedantic advice fail; infos are shown.
    for (const QString &line : outcome.standardOutput.split(u'\n', Qt::SkipEmptyParts)) {
        QVERIFY2(
            !line.startsWith(u"E:") && !line.startsWith(u"W:") && !line.startsWith(u"P:"), qPrintable(line));
        if (line.startsWith(u"I:"))
            qInfo("%s", qUtf8Printable(line));
    }
    QVERIFY2(
        outcome.standardOutput.contains(u"Validation was successful"), qPrintable(outcome.standardOutput));
}

void TestInstallTree::metainfoShowsOnlyPublishedAddresses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("screenshotBase");

    // As this build was configured: a homepage and screenshots only under https addresses.
    const QString website = QStringLiteral(BRISA_WEBSITE_URL);
    const QString screenshotBase = QStringLiteral(BRISA_SCREENSHOT_BASE_URL);
    QTest::newRow("installed") << metainfoPath() << (website.startsWith(u"https://") ? website : QString())
                               << (screenshotBase.startsWith(u"https://") ? screenshotBase : QString());
    QTest::newRow("with https addresses")
        << QStringLiteral(BRISA_PUBLISHED_METAINFO) << "https://brisa.example/"
        << "https://brisa.example/screenshots/";
}

void TestInstallTree::metainfoShowsOnlyPublishedAddresses()
{
    QFETCH(QString, file);
    QFETCH(QString, homepage);
    QFETCH(QString, screenshotBase);
    QFile metainfo(file);
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    QStringList urls;
    QStringList shown;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"url") {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            urls << type + u' ' + xml.readElementText();
        } else if (xml.name() == u"image") {
            // Published from docs/ under the base URL: each one is there, of the size stated.
            const QSize stated(xml.attributes().value(QLatin1String("width")).toInt(),
                xml.attributes().value(QLatin1String("height")).toInt());
            const QString url = xml.readElementText();
            QVERIFY2(!screenshotBase.isEmpty() && url.startsWith(screenshotBase), qPrintable(url));
            const QImage picture(QStringLiteral(BRISA_DOCS_DIR "/") + url.mid(screenshotBase.size()));
            QCOMPARE(picture.size(), stated);
            shown << url.mid(screenshotBase.size());
        }
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(
        urls, homepage.isEmpty() ? QStringList {} : QStringList { QStringLiteral("homepage ") + homepage });
    if (screenshotBase.isEmpty()) {
        QCOMPARE(shown, QStringList {});
    } else {
        // The common phone width, upright and turned on its side.
        QVERIFY2(shown.contains("home-360x720.png") && shown.contains("home-740x360.png"),
            qPrintable(shown.join(' ')));
    }
}

void TestInstallTree::serviceUnitVerifies()
{
    // systemd-analyze checks that the unit's binary exists: a copy points at the one in the root.
    QFile unit(inRoot(QStringLiteral("/lib/systemd/system/brisa-service.service")));
    QVERIFY(unit.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(unit.readAll());
    const QString installedStart = QStringLiteral("\nExecStart=/usr/bin/brisa-service ");
    QCOMPARE(text.count(installedStart), 1);
    text.replace(installedStart,
        QStringLiteral("\nExecStart=%1 ").arg(inRoot(QStringLiteral("/usr/bin/brisa-service"))));
    QTemporaryDir dir;
    QFile copy(dir.filePath(QStringLiteral("brisa-service.service")));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(text.toUtf8());
    copy.close();

    // Its Documentation= names the manual page, which man finds in the root.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANPATH"), inRoot(QStringLiteral("/usr/share/man")));
    const Outcome outcome
        = run(QStringLiteral("systemd-analyze"), { QStringLiteral("verify"), copy.fileName() }, env);
    const QString said = outcome.standardOutput + outcome.standardError;
    QVERIFY2(outcome.exitCode == 0, qPrintable(said));
    QVERIFY2(!said.contains(u"brisa-service"), qPrintable(said));
}

void TestInstallTree::oneIdentityAcrossEntryMetadataAndWindow()
{
    const QHash<QString, QString> entry = desktopEntry();
    // One name in every language, as the window and every text have it.
    QCOMPARE(entry.value("Name"), "荐宝通");
    const QStringList names
        = QStringList(entry.keys()).filter(QRegularExpression(QStringLiteral("^Name\\[")));
    QVERIFY2(names.isEmpty(), qPrintable(names.join(u' ')));
    QCOMPARE(entry.value("Icon"), appId);
    QCOMPARE(entry.value("Exec"), "brisa");
    QVERIFY(QFileInfo(inRoot(QStringLiteral("/usr/bin/brisa"))).isExecutable());
    // X11 shells match the window by its class, the client's application name, which
    // --version prints first.
    const Outcome versionLine
        = run(inRoot(QStringLiteral("/usr/bin/brisa")), { QStringLiteral("--version") });
    QCOMPARE(versionLine.standardOutput, entry.value("StartupWMClass") + u' ' + version + u'\n');

    const QHash<QString, QString> metainfo = metainfoIdentity();
    QCOMPARE(metainfo.value("id"), appId);
    QCOMPARE(metainfo.value("launchable"), appId + QLatin1String(".desktop"));
    QCOMPARE(metainfo.value("binary"), entry.value("Exec"));
    QCOMPARE(metainfo.value("release"), version);
    QCOMPARE(metainfo.value("release date"), releaseDate());
    QCOMPARE(metainfo.value("name"), entry.value("Name"));
    const QStringList translatedNames = QStringList(metainfo.keys()).filter(QStringLiteral("name["));
    QVERIFY2(translatedNames.isEmpty(), qPrintable(translatedNames.join(u' ')));
    QCOMPARE(metainfo.value("display_length"), "320");
    // Wayland shells match it by the desktop file name, which the window's first frame reports.
}

void TestInstallTree::iconsAreRenderedAtTheirSizes()
{
    const QString icons = inRoot(QStringLiteral("/usr/share/icons/hicolor/"));
    QVERIFY(QFileInfo::exists(icons + QStringLiteral("scalable/apps/%1.svg").arg(appId)));
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        // The first argument fills both places of %1, so size 48 looks in 48x48/apps.
        const QImage image(icons + QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(appId));
        // Has to come before the pixel is read: a missing icon has size 0x0 and ends the test
        // here, so the centre below lies inside the image.
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not empty: the tile's centre is opaque.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

void TestInstallTree::commandLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput"); // a part of it
    QTest::addColumn<QString>("standardError"); // a part of it

    QTest::newRow("client version") << "brisa" << QStringList { "--version" } << 0 << "brisa " + version
                                    << "";
    QTest::newRow("client help") << "brisa" << QStringList { "--help" } << 0 << "-v, --version"
                                 << "";
    // A wrong option must end the client with code 1 and name the option without its dashes on
    // standard error.
    QTest::newRow("client unknown option") << "brisa" << QStringList { "--no-such-option" } << 1 << ""
                                           << "Unknown option 'no-such-option'";
    QTest::newRow("service help") << "brisa-service" << QStringList { "--help" } << 0 << "--listen HOST:PORT"
                                  << "";
}

void TestInstallTree::commandLine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    // Runs the installed binary by its full path, so a copy elsewhere on the search path cannot
    // answer in its place.
    const Outcome outcome = run(inRoot(QStringLiteral("/usr/bin/") + program), arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2(outcome.standardOutput.contains(standardOutput), qPrintable(outcome.standardOutput));
    QVERIFY2(outcome.standardError.contains(standardError), qPrintable(outcome.standardError));
}

void TestInstallTree::clientShowsItsHomeScreen()
{
    // An empty data folder for this run: the catalogue found at the end can only come from this
    // start.
    QTemporaryDir data;
    QProcessEnvironment env = offscreenEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // Turns on the debug lines of the start-up category, since the log is where the test looks for
    // the first frame.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brisa.startup.debug=true"));
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(inRoot(QStringLiteral("/usr/bin/brisa")), QStringList {});

    const QString shown = QStringLiteral("first frame shown: 荐宝通 (desktop file %1)").arg(appId);
    QString log;
    const QDeadlineTimer deadline(60000);
    // Ends when the line is there, when the client has ended by itself, or after 60 seconds; the
    // checks below tell these apart.
    while (!log.contains(shown) && client.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // This waits on standard output, the current read channel, while standard error is
        // buffered alongside; the 200 ms limit bounds how late the log is read.
        client.waitForReadyRead(200);
        // Pieces are collected in one string, because the line looked for may arrive split over
        // two reads.
        log += QString::fromUtf8(client.readAllStandardError());
    }
    // Noted before the client is told to stop; afterwards it could not be told from one that ended
    // by itself.
    const bool running = client.state() == QProcess::Running;
    client.terminate();
    // The client gets 10 seconds to end on request before it is killed. The checks come after
    // this, since a failing one leaves the function at once and would leave the client running.
    if (!client.waitForFinished(10000)) {
        client.kill();
        client.waitForFinished();
    }
    QVERIFY2(log.contains(shown), qPrintable(log));
    QVERIFY(running);
    // Start-up installed the catalogue before it built the home screen.
    QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("brisa/brisa.sqlite3"))));
}

void TestInstallTree::serviceAnswersOnLoopback()
{
    ServiceProcess::Options options;
    // Points the helper at the installed program, with an instance of its own for this test.
    options.program = inRoot(QStringLiteral("/usr/bin/brisa-service"));
    ServiceProcess service(options);
    QVERIFY2(service.start(), qPrintable(service.errorText()));
    QVERIFY(QUrl(service.endpoint()).host() == u"127.0.0.1");

    const ServiceCall call
        = ServiceOperations::login(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    // The endpoint is used twice, for the request and inside the message. The message is built
    // from the login call with the client's own WebServiceUtil, so the installed service is asked
    // in the form that class produces.
    const RoundTripOutcome outcome
        = ServiceRoundTrip::run(WebServiceUtil::getRequest(service.endpoint(), QStringLiteral("SOAPAction"),
            WebServiceUtil::getSoapMessage(service.endpoint(), call.method, call.params)));
    // A round trip that did not finish has no answer to read, so this comes before the decrypting.
    QVERIFY2(outcome.finished(), qPrintable(outcome.errorDescription));
    const ServiceOperations::LoginResult result = ServiceOperations::loginResult(outcome.decrypted());
    QVERIFY(result.accepted);
    QVERIFY(!result.token.isEmpty());
}

QTEST_MAIN(TestInstallTree)
#include "tst_install_tree.moc"
