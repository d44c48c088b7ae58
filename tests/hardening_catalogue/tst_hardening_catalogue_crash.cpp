// A catalogue replacement that dies or hits a broken disk at any point of its transaction
// leaves a sound file holding the whole old catalogue or the whole new one, and never touches
// the favourites. A helper process replaces a 20,000-entry catalogue through the store's code
// while the file system layer under SQLite kills it at, or fails every disk change from,
// operation N; N runs over the whole transaction, counted in a clean run. Kills from outside
// at moments spread over the measured length of the replacement add the same check without
// the layer's help.
#include "support/CatalogueSnapshot.h"

#include "ServiceAnswers.h"
#include "SqliteUtil.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>
#include <set>

using CatalogueSnapshot::Contents;

namespace {

constexpr int catalogueSize = 20000;
// Bound for one run of the helper; a clean one takes well under a second.
constexpr int helperWaitMs = 60000;
// Points spread evenly between the first three and the last three operations.
constexpr int spreadPoints = 8;

struct HelperRun
{
    bool finished = false;
    bool killed = false;
    bool replaced = false;
    qint64 operations = -1;
    qint64 committedAt = -1; // operations when the transaction had committed; -1 never
    qint64 microseconds = -1;
};

// Waits for the helper's "ready": the list is read and the replacement starts.
bool waitUntilReady(QProcess &helper, QByteArray *output)
{
    while (!output->contains("ready\n")) {
        if (!helper.waitForReadyRead(helperWaitMs))
            return false;
        output->append(helper.readAllStandardOutput());
    }
    return true;
}

// killAfterMicros >= 0: SIGKILL that long after the replacement started.
HelperRun runHelper(const QString &dbFile, const QString &listFile, const char *fault, qint64 operation,
    qint64 killAfterMicros = -1)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(BRISA_CATALOGUE_REPLACER),
        { dbFile, listFile, QString::fromLatin1(fault), QString::number(operation) });
    HelperRun run;
    QByteArray output;
    if (killAfterMicros >= 0 && waitUntilReady(helper, &output)) {
        QThread::usleep(static_cast<unsigned long>(killAfterMicros));
        helper.kill();
    }
    run.finished = helper.waitForFinished(helperWaitMs);
    if (!run.finished) {
        helper.kill();
        helper.waitForFinished();
        return run;
    }
    run.killed = helper.exitStatus() == QProcess::CrashExit;
    static const QRegularExpression report(
        QStringLiteral("replaced=(\\d) operations=(\\d+) committed=(-?\\d+) microseconds=(\\d+)"));
    output.append(helper.readAllStandardOutput());
    const QRegularExpressionMatch match = report.match(QString::fromUtf8(output));
    if (!run.killed && helper.exitCode() == 0 && match.hasMatch()) {
        run.replaced = match.captured(1) == u"1";
        run.operations = match.captured(2).toLongLong();
        run.committedAt = match.captured(3).toLongLong();
        run.microseconds = match.captured(4).toLongLong();
    }
    return run;
}

} // namespace

class TestCatalogueCrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultLeavesOldOrNewCatalogue_data();
    void faultLeavesOldOrNewCatalogue();
    void killLeavesOldOrNewCatalogue_data();
    void killLeavesOldOrNewCatalogue();

private:
    QString freshCopy(const QString &name) const;
    // The file is sound and holds the old catalogue or, when `mustBeNew`, the new one; the
    // favourites and the hot list are the old ones; the next download is stored.
    void verifyWholeCatalogue(const QString &file, std::optional<bool> mustBeNew) const;

    QTemporaryDir m_dir;
    QString m_pristine;
    QString m_newList;
    Contents m_old;
    Contents m_new;
    qint64 m_operations = 0;
    qint64 m_commitOperations = 0;
    qint64 m_replaceMicros = 0;
};

QString TestCatalogueCrash::freshCopy(const QString &name) const
{
    const QString path = m_dir.filePath(name + QStringLiteral(".sqlite3"));
    QFile::remove(path);
    for (const char *suffix : { "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    return QFile::copy(m_pristine, path) ? path : QString();
}

void TestCatalogueCrash::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile schema(QStringLiteral(BRISA_CATALOGUE_SCHEMA));
    QVERIFY(schema.open(QIODevice::ReadOnly));
    m_pristine = m_dir.filePath(QStringLiteral("pristine.sqlite3"));
    QVERIFY(CatalogueSnapshot::exec(m_pristine, QString::fromUtf8(schema.readAll())));

    // The old catalogue as a download would have left it, with favourites and a hot list.
    SqliteUtil store(m_pristine);
    QVERIFY(store.updateBusiInfos(
        ServiceOperations::arrayOf(CatalogueSnapshot::catalogueJson(QStringLiteral("旧"), catalogueSize))));
    QVERIFY(store.updateHotBusiInfos(
        ServiceOperations::arrayOf(QStringLiteral(R"([{"busiCode":"旧20"},{"busiCode":"旧777"}])"))));
    for (const char *code : { "旧25", "旧12345", "旧19999" }) {
        BusiInfo favourite;
        favourite.busiCode = QString::fromUtf8(code);
        QCOMPARE(store.addToFavorite(favourite), 1);
    }
    m_old = CatalogueSnapshot::contentsOf(m_pristine);
    QCOMPARE(m_old.integrity, QStringLiteral("ok"));
    QCOMPARE(m_old.catalogueRows, catalogueSize);

    m_newList = m_dir.filePath(QStringLiteral("new.json"));
    QFile list(m_newList);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(CatalogueSnapshot::catalogueJson(QStringLiteral("新"), catalogueSize).toUtf8());
    list.close();

    // A clean run: how many disk changes the replacement makes, and what it leaves.
    const QString clean = freshCopy(QStringLiteral("clean"));
    QVERIFY(!clean.isEmpty());
    const HelperRun run = runHelper(clean, m_newList, "none", 0);
    QVERIFY(run.finished && !run.killed);
    QVERIFY(run.replaced);
    m_operations = run.operations;
    m_commitOperations = run.committedAt;
    m_replaceMicros = run.microseconds;
    QVERIFY2(m_operations > 100, "a 20,000-entry replacement makes many disk changes");
    QVERIFY2(m_commitOperations > 100 && m_commitOperations <= m_operations,
        "the replacement commits once, after its rows");
    m_new = CatalogueSnapshot::contentsOf(clean);
    QCOMPARE(m_new.catalogueRows, catalogueSize);
    QVERIFY(m_new.catalogue != m_old.catalogue);
    QCOMPARE(m_new.favourites, m_old.favourites);
    qInfo("replacement: %lld disk-changing operations (committed after %lld) in %lld us",
        static_cast<long long>(m_operations), static_cast<long long>(m_commitOperations),
        static_cast<long long>(m_replaceMicros));
}

void TestCatalogueCrash::faultLeavesOldOrNewCatalogue_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<qint64>("operation");

    // The first changes (journal header), the last ones (commit and journal removal), one past
    // the end (no fault: the replacement completes) and an even spread in between.
    // The commit and the first change after it (the log copied into the file) too.
    std::set<qint64> points = { 1, 2, 3, m_commitOperations, m_commitOperations + 1, m_operations - 2,
        m_operations - 1, m_operations, m_operations + 1 };
    for (int i = 1; i <= spreadPoints; ++i)
        points.insert(3 + (m_operations - 5) * i / (spreadPoints + 1));
    for (const char *fault : { "kill", "fail" }) {
        for (qint64 point : points) {
            if (point >= 1)
                QTest::addRow("%s at %lld", fault, static_cast<long long>(point))
                    << QByteArray(fault) << point;
        }
    }
}

void TestCatalogueCrash::faultLeavesOldOrNewCatalogue()
{
    QFETCH(QByteArray, fault);
    QFETCH(qint64, operation);
    const QString file = freshCopy(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(!file.isEmpty());
    const bool faultHits = operation <= m_operations;
    const bool afterCommit = operation > m_commitOperations;

    const HelperRun run = runHelper(file, m_newList, fault.constData(), operation);
    QVERIFY(run.finished);
    if (fault == "kill") {
        QCOMPARE(run.killed, faultHits);
    } else {
        QVERIFY(!run.killed);
        // A failed disk change before the commit is never reported as a stored catalogue; one
        // after it (copying the log into the file) loses nothing, the log keeps the catalogue.
        QCOMPARE(run.replaced, afterCommit);
    }

    std::optional<bool> mustBeNew;
    if (afterCommit || run.replaced)
        mustBeNew = true;
    else if (fault == "fail" && operation < m_commitOperations)
        mustBeNew = false;
    // Else killed before the commit, or the commit's own sync failed: whether its last bytes
    // reached the disk decides, and either catalogue is whole.
    verifyWholeCatalogue(file, mustBeNew);
}

void TestCatalogueCrash::killLeavesOldOrNewCatalogue_data()
{
    QTest::addColumn<int>("percent");
    for (int percent = 0; percent <= 100; percent += 20)
        QTest::addRow("SIGKILL at %d%% of the replacement", percent) << percent;
}

void TestCatalogueCrash::killLeavesOldOrNewCatalogue()
{
    QFETCH(int, percent);
    const QString file = freshCopy(QStringLiteral("sigkill-%1").arg(percent));
    QVERIFY(!file.isEmpty());

    const HelperRun run = runHelper(file, m_newList, "none", 0, m_replaceMicros * percent / 100);
    QVERIFY(run.finished);
    // A kill that came too late finds the replacement done.
    verifyWholeCatalogue(file, run.killed ? std::nullopt : std::optional<bool>(true));
}

void TestCatalogueCrash::verifyWholeCatalogue(const QString &file, std::optional<bool> mustBeNew) const
{
    const Contents after = CatalogueSnapshot::contentsOf(file);
    QCOMPARE(after.integrity, QStringLiteral("ok"));
    QVERIFY2(after.catalogue == m_old.catalogue || after.catalogue == m_new.catalogue,
        qPrintable(QStringLiteral("busi_info is a mix: %1 rows").arg(after.catalogueRows)));
    QCOMPARE(after.catalogueRows, catalogueSize);
    QCOMPARE(after.favourites, m_old.favourites);
    QCOMPARE(after.hotList, m_old.hotList);
    if (mustBeNew)
        QCOMPARE(after.catalogue, *mustBeNew ? m_new.catalogue : m_old.catalogue);

    // The file takes the next download as usual, whatever the fault left beside it.
    const QString nextList
        = QStringLiteral(R"([{"id":1,"busiName":"下一次","busiCode":"NEXT1","busiIcon":"",)"
                         R"("busiAlias":"XYC","busiDesc":"","busiMoney":"","isLeaf":1,"parentId":0}])");
    QVERIFY(SqliteUtil(file).updateBusiInfos(ServiceOperations::arrayOf(nextList)));
    const Contents next = CatalogueSnapshot::contentsOf(file);
    QCOMPARE(next.integrity, QStringLiteral("ok"));
    QCOMPARE(next.catalogueRows, 1);
    QCOMPARE(next.favourites, m_old.favourites);
}

QTEST_GUILESS_MAIN(TestCatalogueCrash)

#include "tst_hardening_catalogue_crash.moc"
