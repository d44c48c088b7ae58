// The SQLite data folder and database are the service's alone: one that another user owns or may
// write to is refused before anything is written, and a folder the service did not make keeps its
// mode.
#include "ServiceUnderTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Names, modes and sizes of what a folder holds, and of the folder itself.
QStringList snapshot(const QString &folder)
{
    QStringList entries { QString::number(modeOf(folder), 8) };
    for (const QFileInfo &entry :
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(entry.fileName())
                           .arg(modeOf(entry.filePath()), 0, 8)
                           .arg(entry.size()));
    return entries;
}

constexpr uid_t nobody = 65534;

} // namespace

class ServerDataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void unsafeDataFolderIsRefused_data();
    void unsafeDataFolderIsRefused();
    void folderMadeByOthersKeepsItsMode();
};

void ServerDataFolderTest::unsafeDataFolderIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("needsRoot"); // to give a file to another user
    QTest::newRow("shared folder, mode 1777") << "shared" << false;
    QTest::newRow("folder writable by its group") << "group" << false;
    QTest::newRow("database writable by all") << "database" << false;
    QTest::newRow("folder of another user") << "foreign folder" << true;
    QTest::newRow("database linked to another user's file") << "foreign link" << true;
}

// Refused with the reason and a failing exit, before anything is written or any mode changed.
void ServerDataFolderTest::unsafeDataFolderIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, needsRoot);
    if (needsRoot && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir scratch;
    const QString folder = scratch.filePath("data");
    const QString database = folder + "/brisa-service.sqlite3";
    const QString elsewhere = scratch.filePath("theirs");
    QVERIFY(QDir().mkdir(folder));
    const QByteArray foldername = QFile::encodeName(folder);
    if (kind == u"shared") {
        QCOMPARE(::chmod(foldername.constData(), 01777), 0);
    } else if (kind == u"group") {
        QCOMPARE(::chmod(foldername.constData(), 0770), 0);
    } else if (kind == u"database") {
        QVERIFY(QFile(database).open(QIODevice::WriteOnly));
        QCOMPARE(::chmod(QFile::encodeName(database).constData(), 0666), 0);
    } else if (kind == u"foreign folder") {
        QCOMPARE(::chown(foldername.constData(), nobody, nobody), 0);
    } else {
        QFile theirs(elsewhere);
        QVERIFY(theirs.open(QIODevice::WriteOnly) && theirs.write("their own") == 9);
        theirs.close();
        QCOMPARE(::chown(QFile::encodeName(elsewhere).constData(), nobody, nobody), 0);
        QVERIFY(QFile::link(elsewhere, database));
    }
    const QStringList before = snapshot(folder);
    QProcess service;
    service.start(ServiceUnderTest::binary(), { "--data", folder, "--listen", "127.0.0.1:0", "--demo" });
    QVERIFY(service.waitForStarted(10000));
    if (!service.waitForFinished(20000)) {
        service.kill();
        service.waitForFinished(5000);
        QFAIL("the service ran on the folder");
    }
    const QByteArray error = service.readAllStandardError();
    QVERIFY(service.exitCode() != 0);
    QVERIFY2(error.contains("refusing it"), error.constData());
    QCOMPARE(snapshot(folder), before);
    if (kind == u"foreign link") {
        QFile theirs(elsewhere);
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), QByteArray("their own"));
    }
}

// A folder the service did not make, as its manager makes the state folder and links to it,
// keeps the mode it was given; the files inside are private all the same.
void ServerDataFolderTest::folderMadeByOthersKeepsItsMode()
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath("private-state");
    const QString link = scratch.filePath("state");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    QVERIFY(QFile::link(folder, link));
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.dataDir = link;
    ServiceUnderTest service(options);
    QVERIFY2(service.isReady(), qPrintable(service.errorText()));
    QVERIFY(!service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword()).isEmpty());
    QCOMPARE(modeOf(folder), 0750);
    QCOMPARE(modeOf(folder + "/brisa-service.sqlite3"), 0600);
}

QTEST_GUILESS_MAIN(ServerDataFolderTest)
#include "tst_server_data_folder.moc"
