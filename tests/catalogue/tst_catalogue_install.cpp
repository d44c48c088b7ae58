// Installing the shipped catalogue file on first start.
#include "SqliteUtil.h"
#include "catalogue/CatalogueFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Gives an empty array when the resource is absent. initTestCase rules that out, otherwise
// comparing it with an unreadable copy would pass as empty against empty.
QByteArray shippedBytes()
{
    QFile shipped(QStringLiteral(":/brisa/brisa.sqlite3"));
    return shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries count too, so a temporary file with a leading dot cannot go unnoticed.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Caps the size of files this process writes, so a copy fails part way like on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write past
        // the limit fails with an error the copying code can handle.
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit goes first, so the signal is still ignored for as
        // long as the cap holds.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }

private:
    rlimit m_saved {};
    void (*m_savedSignal)(int) = nullptr;
};

} // namespace

// Each test points a store at a temporary folder prepared in some state, calls createDatabase and
// looks at the files left behind. The last test uses the default path instead.
class TestCatalogueInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copiesWhenAbsent();
    void neverReplacesAnExistingFile();
    void leftoverPartialCopyIsNotTheDatabase();
    void interruptedCopyLeavesNoFile();
    void unusableFolderIsIgnored();
    void liveCopyIsInTheApplicationDataFolder();
};

void TestCatalogueInstall::initTestCase()
{
    // The size matters as well: interruptedCopyLeavesNoFile caps files at 4096 bytes, and a
    // smaller catalogue would fit and be copied whole.
    QVERIFY2(shippedBytes().size() > 4096, "the shipped catalogue is not linked in");
}

void TestCatalogueInstall::copiesWhenAbsent()
{
    QTemporaryDir dir;
    // Neither folder level exists yet, so installing has to create both.
    const QString folder = dir.filePath(QStringLiteral("Documents/deeper"));
    const QString path = folder + QStringLiteral("/brisa.sqlite3");
    SqliteUtil store(path);
    store.createDatabase();
    // Compared before the favourite is added below, because that write changes the file.
    QCOMPARE(contentOf(path), shippedBytes());
    // One entry only: no temporary file may remain beside the installed one.
    QCOMPARE(entriesIn(folder), QStringList { "brisa.sqlite3" });
    // Resource files are read-only; the live copy must take writes.
    QVERIFY(QFileInfo(path).isWritable());
    const BusiInfo business = store.findByKeyWord(QString()).first();
    // 1 means newly added; the code is then read back to prove the write arrived.
    QCOMPARE(store.addToFavorite(business), 1);
    QCOMPARE(store.queryFavoriteBusiInfo().first().busiCode, business.busiCode);
}

void TestCatalogueInstall::neverReplacesAnExistingFile()
{
    CatalogueFixture db;
    db.fillSample();
    const QByteArray before = contentOf(db.path());
    SqliteUtil(db.path()).createDatabase();
    QCOMPARE(contentOf(db.path()), before);

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("brisa.sqlite3"));
    // The temporary QFile closes at the end of this statement, leaving a file of zero bytes for
    // createDatabase to find.
    QFile(empty).open(QIODevice::WriteOnly); // an empty file, as a read before install leaves
    SqliteUtil(empty).createDatabase();
    // Still empty: the presence of a file decides, not its content.
    QCOMPARE(QFileInfo(empty).size(), 0);
}

void TestCatalogueInstall::leftoverPartialCopyIsNotTheDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brisa.sqlite3"));
    // Looks like what a copy killed half way could leave: another name beside the target, holding
    // the first 1000 bytes. It must not be taken for the installed file.
    QFile leftover(path + QStringLiteral(".Ab12Cd.part"));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(shippedBytes().left(1000));
    leftover.close();
    SqliteUtil(path).createDatabase();
    QCOMPARE(contentOf(path), shippedBytes());
}

void TestCatalogueInstall::interruptedCopyLeavesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brisa.sqlite3"));
    // Has to be registered before the call that warns. The test fails if the warning does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Catalogue not installed at ")));
    {
        // The inner block ends the limit before the second install, which needs to write the full
        // file.
        FileSizeLimit limit(4096);
        SqliteUtil(path).createDatabase();
    }
    // Checks the whole folder, so a partial file under any name would show.
    QCOMPARE(entriesIn(dir.path()), QStringList {});
    // A later start installs the whole file.
    SqliteUtil(path).createDatabase();
    QCOMPARE(contentOf(path), shippedBytes());
}

void TestCatalogueInstall::unusableFolderIsIgnored()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("Documents"));
    QFile(blocker).open(QIODevice::WriteOnly); // a file where the folder should be
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Catalogue not installed at ")));
    // The parent of the database path is a plain file, so the folder cannot be made. The call must
    // only warn and leave that file alone.
    SqliteUtil(blocker + QStringLiteral("/brisa.sqlite3")).createDatabase();
    QCOMPARE(entriesIn(dir.path()), QStringList { "Documents" });
    QVERIFY(QFileInfo(blocker).isFile());
}

void TestCatalogueInstall::liveCopyIsInTheApplicationDataFolder()
{
    // Must come before the folder is looked up. It redirects the standard locations to test ones;
    // without it the removals below would delete the user's real application data.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Cleared first, because a copy left by an aborted run would stop the install from happening.
    QDir(folder).removeRecursively();
    SqliteUtil store;
    QCOMPARE(store.dbFilePath(), folder + QStringLiteral("/brisa.sqlite3"));
    store.createDatabase();
    QCOMPARE(contentOf(store.dbFilePath()), shippedBytes());
    QDir(folder).removeRecursively();
}

QTEST_GUILESS_MAIN(TestCatalogueInstall)
#include "tst_catalogue_install.moc"
