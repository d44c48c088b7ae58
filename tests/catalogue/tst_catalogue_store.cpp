// Reads and favourite edits of the catalogue store against a real SQLite file.
#include "SqliteUtil.h"
#include "catalogue/CatalogueFixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Keeps the order of the entries, so comparing the result checks order as well as content.
QStringList codesOf(const QList<BusiInfo> &entries)
{
    QStringList codes;
    for (const BusiInfo &entry : entries)
        codes << entry.busiCode;
    return codes;
}

// All other fields stay at their defaults, so the favourite tests also prove that adding and
// removing need nothing but the code.
BusiInfo withCode(const QString &code)
{
    BusiInfo info;
    info.busiCode = code;
    return info;
}

} // namespace

// Every test creates its own temporary database, so favourites added in one are not seen by
// another. Rows are prepared and checked with raw SQL, and SqliteUtil, the class under test, works
// on the same file.
class TestCatalogueStore : public QObject
{
    Q_OBJECT

private slots:
    void childrenOrderedByBusiId_data();
    void childrenOrderedByBusiId();
    void rowsFillEveryField();
    void favouritesAndHotListFollowTheirOwnOrder();
    void keywordSearch_data();
    void keywordSearch();
    void addingTwiceKeepsOneCopyInFirstOrder();
    void deletingAndClearingFavourites();
    void unreadableFileGivesEmptyResults_data();
    void unreadableFileGivesEmptyResults();
};

void TestCatalogueStore::childrenOrderedByBusiId_data()
{
    QTest::addColumn<int>("parentId");
    QTest::addColumn<QStringList>("codes");
    // Parent 0 marks the top level.
    QTest::newRow("top level") << 0 << QStringList { "FL1", "FL2", "FL3" };
    QTest::newRow("categories and businesses mixed")
        << 3 << QStringList { "FL31", "WLANBY", "OKTC", "MYB100" };
    // Inserted as 3103, 3101, 3102: the list follows busi_id, not insertion.
    QTest::newRow("inserted out of order") << 31 << QStringList { "LLB10", "YJLLB", "LLB20" };
    // An unknown parent gives an empty list, the same as a category without entries.
    QTest::newRow("no children") << 999 << QStringList {};
}

void TestCatalogueStore::childrenOrderedByBusiId()
{
    QFETCH(int, parentId);
    QFETCH(QStringList, codes);
    CatalogueFixture db;
    db.fillSample();
    QCOMPARE(codesOf(SqliteUtil(db.path()).findBusiInfoByParentId(parentId)), codes);
}

void TestCatalogueStore::rowsFillEveryField()
{
    CatalogueFixture db;
    // A distinct value in each text column, so that two columns swapped by a read would show.
    db.exec(QStringLiteral(
        "insert into busi_info (busi_id, parent_id, busi_name, busi_code, busi_icon, busi_alias, "
        "busi_desc, busi_money, is_leaf) values (7, 3, '名称', 'CODE', 'icon', 'ALIAS', "
        "'说明', '9元/月', 1)"));
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('CODE')"));
    db.exec(QStringLiteral("insert into busi_top (busi_code) values ('CODE')"));
    SqliteUtil store(db.path());
    // The same row is fetched by all four kinds of read, each of which must fill the fields alike.
    // The row is a leaf and its name contains the keyword, otherwise the search would not return
    // it.
    const QList<QList<BusiInfo>> reads = { store.findBusiInfoByParentId(3), store.queryFavoriteBusiInfo(),
        store.queryTopBusiInfo(), store.findByKeyWord(QStringLiteral("名")) };
    for (const QList<BusiInfo> &read : reads) {
        QCOMPARE(read.size(), 1);
        const BusiInfo &info = read.first();
        QCOMPARE(info.busiId, 7);
        // The row has parent_id 3, so 0 is the default left in place and not a value that was
        // read.
        QCOMPARE(info.parentId, 0); // reads never fill it
        QCOMPARE(info.busiName, QStringLiteral("名称"));
        QCOMPARE(info.busiCode, QStringLiteral("CODE"));
        QCOMPARE(info.busiIcon, QStringLiteral("icon"));
        QCOMPARE(info.busiAlias, QStringLiteral("ALIAS"));
        QCOMPARE(info.busiDesc, QStringLiteral("说明"));
        QCOMPARE(info.busiMoney, QStringLiteral("9元/月"));
        QCOMPARE(info.isLeaf, 1);
    }
}

void TestCatalogueStore::favouritesAndHotListFollowTheirOwnOrder()
{
    CatalogueFixture db;
    db.fillSample();
    // The codes have busi_id 3102, 3103 and 3101 and were added to busi_info as LLB20, LLB10,
    // YJLLB. The expected order fits neither, only the order of rows in busi_top itself.
    db.exec(
        QStringLiteral("insert into busi_top (busi_code) values ('YJLLB'), ('GONE'), ('LLB20'), ('LLB10')"));
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('LLB20'), ('OKTC'), ('GONE')"));
    SqliteUtil store(db.path());
    // Codes missing from busi_info are left out silently.
    QCOMPARE(codesOf(store.queryTopBusiInfo()), (QStringList { "YJLLB", "LLB20", "LLB10" }));
    // By busi_id OKTC (33) would come before LLB20 (3103); the order in which favourites were
    // added wins.
    QCOMPARE(codesOf(store.queryFavoriteBusiInfo()), (QStringList { "LLB20", "OKTC" }));
}

void TestCatalogueStore::keywordSearch_data()
{
    QTest::addColumn<QString>("keyWord");
    QTest::addColumn<QStringList>("codes");
    // Insertion order of the sample. By busi_id the list would start with WLANBY (32).
    const QStringList allBusinesses { "LLB20", "LLB10", "YJLLB", "WLANBY", "OKTC", "MYB100" };
    QTest::newRow("empty: every business in _id order") << QString() << allBusinesses;
    // The category "流量包" and "流量业务" contain the text but are never results.
    QTest::newRow("chinese part of names")
        << QStringLiteral("流量") << QStringList { "LLB20", "LLB10", "YJLLB" };
    // Shares only its first character with "夜间流量包"; the whole keyword has to occur.
    QTest::newRow("chinese exact only") << QStringLiteral("夜晚") << QStringList {};
    // Matched against the alias "YJLLB", without regard to ASCII case.
    QTest::newRow("lower case finds upper-case alias") << QStringLiteral("yjl") << QStringList { "YJLLB" };
    QTest::newRow("upper case finds lower-case name") << QStringLiteral("WLAN") << QStringList { "WLANBY" };
    // Found in "10YLLB". "100%MYB" has a 0 after the 10 and does not match.
    QTest::newRow("alias with digits") << QStringLiteral("10y") << QStringList { "LLB10" };
    QTest::newRow("quote searched literally") << QStringLiteral("O'K") << QStringList { "OKTC" };
    QTest::newRow("lone quote") << QStringLiteral("'") << QStringList { "OKTC" };
    // Taken literally it would find only MYB100, whose name and alias contain the sign. As a
    // pattern it matches everything.
    QTest::newRow("percent is a wildcard") << QStringLiteral("%") << allBusinesses;
    // The underscore stands for the 0 in "10元流量包".
    QTest::newRow("underscore is one character") << QStringLiteral("1_元") << QStringList { "LLB10" };
    // With the leading space removed this would give the three results of the plain keyword above.
    QTest::newRow("not trimmed") << QStringLiteral(" 流量") << QStringList {};
    // Pasted into the statement, this text would close the string and match every row. No result
    // shows that it is searched for as plain text.
    QTest::newRow("sql text is data") << QStringLiteral("') or 1=1 --") << QStringList {};
}

void TestCatalogueStore::keywordSearch()
{
    QFETCH(QString, keyWord);
    QFETCH(QStringList, codes);
    CatalogueFixture db;
    db.fillSample();
    const QList<BusiInfo> found = SqliteUtil(db.path()).findByKeyWord(keyWord);
    QCOMPARE(codesOf(found), codes);
    // Categories must stay out whichever keyword is used.
    for (const BusiInfo &entry : found)
        QCOMPARE(entry.isLeaf, 1);
}

void TestCatalogueStore::addingTwiceKeepsOneCopyInFirstOrder()
{
    CatalogueFixture db;
    db.fillSample();
    SqliteUtil store(db.path());
    // Each successful add must log this message: ignoreMessage fails the test when an announced
    // message does not arrive, and it covers one occurrence, so it is repeated before every add.
    QTest::ignoreMessage(QtDebugMsg, "添加业务到收藏夹成功");
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("YJLLB"))), 1);
    QTest::ignoreMessage(QtDebugMsg, "添加业务到收藏夹成功");
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("LLB10"))), 1);
    // 1 means added, 2 means it was already there. The second attempt must neither add a row nor
    // move YJLLB behind LLB10.
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("YJLLB"))), 2);
    QCOMPARE(codesOf(store.queryFavoriteBusiInfo()), (QStringList { "YJLLB", "LLB10" }));
    // Read straight from the table, as the store's own query might hide a duplicate row.
    QCOMPARE(db.rows(QStringLiteral("select busi_code from busi_favorites order by _id")),
        (QStringList { "YJLLB", "LLB10" }));

    QTest::ignoreMessage(QtDebugMsg, "添加业务到收藏夹成功");
    // No such code exists in busi_info, yet it is stored: adding does not check the catalogue. The
    // second call finds it again, so the lookup handles the quote too.
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("it's"))), 1); // bound, not pasted
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("it's"))), 2);
}

void TestCatalogueStore::deletingAndClearingFavourites()
{
    CatalogueFixture db;
    db.fillSample();
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('LLB20'), ('OKTC'), ('LLB10')"));
    SqliteUtil store(db.path());

    QTest::ignoreMessage(QtDebugMsg, "删除收藏夹中的业务成功");
    QVERIFY(store.deleteFavoriteBusiInfo(withCode(QStringLiteral("OKTC"))));
    QCOMPARE(codesOf(store.queryFavoriteBusiInfo()), (QStringList { "LLB20", "LLB10" }));
    QTest::ignoreMessage(QtDebugMsg, "删除收藏夹中的业务成功");
    // Removing something that is not a favourite still counts as success and logs the same
    // message. True means the statement ran, not that a row was deleted.
    QVERIFY(store.deleteFavoriteBusiInfo(withCode(QStringLiteral("NOT_A_FAVOURITE"))));
    QCOMPARE(codesOf(store.queryFavoriteBusiInfo()), (QStringList { "LLB20", "LLB10" }));
    // After a removal, a new favourite still goes to the end.
    QTest::ignoreMessage(QtDebugMsg, "添加业务到收藏夹成功");
    // OKTC stood in the middle before its removal and must not get that place back.
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("OKTC"))), 1);
    QCOMPARE(codesOf(store.queryFavoriteBusiInfo()), (QStringList { "LLB20", "LLB10", "OKTC" }));

    QTest::ignoreMessage(QtDebugMsg, "清空收藏夹成功");
    QVERIFY(store.clearFavorite());
    QVERIFY(store.queryFavoriteBusiInfo().isEmpty());
    QCOMPARE(db.rows(QStringLiteral("select count(*) from busi_favorites")), QStringList { "0" });
    // The ten sample entries remain; clearing touches the favourites table only.
    QCOMPARE(db.rows(QStringLiteral("select count(*) from busi_info")), QStringList { "10" });
}

void TestCatalogueStore::unreadableFileGivesEmptyResults_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("fileAppears");
    // Opening creates an empty file; every statement then fails to prepare.
    QTest::newRow("missing file") << QStringLiteral("absent.sqlite3") << true;
    // SQLite creates a missing file but not missing folders, so the open itself fails and no file
    // appears.
    QTest::newRow("folder missing, cannot open") << QStringLiteral("no/such/folder/brisa.sqlite3") << false;
}

void TestCatalogueStore::unreadableFileGivesEmptyResults()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, fileAppears);
    CatalogueFixture db;
    // A path beside the fixture's own database, so the schema that the fixture installed is not
    // present in this file.
    const QString path = db.folder() + u'/' + relativePath;
    SqliteUtil store(path);
    // In the first case this read already creates the empty file, so the later calls meet a
    // database without tables.
    QVERIFY(store.findBusiInfoByParentId(0).isEmpty());
    QVERIFY(store.queryFavoriteBusiInfo().isEmpty());
    QVERIFY(store.queryTopBusiInfo().isEmpty());
    QVERIFY(store.findByKeyWord(QString()).isEmpty());
    // 0 is the third outcome of adding, next to 1 for added and 2 for already there: nothing could
    // be stored.
    QCOMPARE(store.addToFavorite(withCode(QStringLiteral("LLB10"))), 0);
    // The warning is announced only where it will come. When the file cannot be opened there is no
    // "no such table" message, and waiting for one would fail the test.
    if (fileAppears)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ERROR\\] no such table")));
    QVERIFY(!store.deleteFavoriteBusiInfo(withCode(QStringLiteral("LLB10"))));
    if (fileAppears)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ERROR\\] no such table")));
    QVERIFY(!store.clearFavorite());
    // Confirms that each data row really took its intended path: one database opened but empty,
    // the other not opened at all.
    QCOMPARE(QFile::exists(path), fileAppears);
}

QTEST_GUILESS_MAIN(TestCatalogueStore)
#include "tst_catalogue_store.moc"
