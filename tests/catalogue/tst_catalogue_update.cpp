// Bulk replacement of the catalogue and the hot list by downloaded lists.
#include "SqliteUtil.h"
#include "catalogue/CatalogueFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

namespace {

// Aborts the whole run through qFatal when the text isn't an array, so a mistyped list can't slip
// through as an empty one, which the store accepts as a valid update.
QJsonArray parseArray(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (!document.isArray())
        qFatal("test list is not a JSON array: %s", qPrintable(error.errorString()));
    return document.array();
}

// Builds an element with all the columns filled. By default it is a leaf under parent 3, the
// parent that replacesInListOrderAndLogs looks up, and the code doubles as alias and as the start
// of the name.
QJsonObject entry(int id, const QString &code, int parentId = 3, int isLeaf = 1)
{
    return QJsonObject { { "id", id }, { "busiName", code + QStringLiteral("业务") }, { "busiCode", code },
        { "busiIcon", "" }, { "busiAlias", code }, { "busiDesc", "说明" }, { "busiMoney", "5元/月" },
        { "isLeaf", isLeaf }, { "parentId", parentId } };
}

// Keeps the order of the entries, so comparing the result checks sequence as well as content.
QStringList codesOf(const QList<BusiInfo> &entries)
{
    QStringList codes;
    for (const BusiInfo &info : entries)
        codes << info.busiCode;
    return codes;
}

// Every column with its storage type, so NULL and "" and 5 and "5" are told apart.
const QString busiInfoDump = QStringLiteral(
    "select _id, busi_id, typeof(busi_id), parent_id, typeof(parent_id), busi_name, typeof(busi_name), "
    "busi_code, "
    "typeof(busi_code), busi_icon, typeof(busi_icon), busi_alias, typeof(busi_alias), busi_desc, "
    "typeof(busi_desc), busi_money, typeof(busi_money), is_leaf, typeof(is_leaf) from busi_info order by "
    "_id");
// The type column matters because a code sent as the number 12 has to arrive as text.
const QString busiTopDump
    = QStringLiteral("select _id, busi_code, typeof(busi_code) from busi_top order by _id");
const QString favoritesDump = QStringLiteral("select _id, busi_code from busi_favorites order by _id");

} // namespace

// Each test body works on its own CatalogueFixture, so the tests share no rows and can run alone
// or in another order. Log lines are part of what is checked: QTest::ignoreMessage fails a test
// when the announced message doesn't arrive, so it has to be called before the update that logs
// it.
class TestCatalogueUpdate : public QObject
{
    Q_OBJECT

private slots:
    void elementValuesBecomeColumns_data();
    void elementValuesBecomeColumns();
    void replacesInListOrderAndLogs();
    void malformedListChangesNothing_data();
    void malformedListChangesNothing();
    void absentListChangesNothing();
    void emptyListEmptiesTheCatalogue();
    void failedWritesUndoTheReplacement_data();
    void failedWritesUndoTheReplacement();
    void lockedFileChangesNothing();
    void favouriteFollowsItsCodeAcrossUpdates();
    void hotListReplacesOnlyTheHotList();
    void malformedHotListChangesNothing();
};

void TestCatalogueUpdate::elementValuesBecomeColumns_data()
{
    // The element is raw JSON, parsed in the test body, so that a row can hold odd types and leave
    // keys out. The expected text omits the row key, which the test body puts in front.
    QTest::addColumn<QByteArray>("element");
    // busi_id, parent_id, name, code, icon, alias, desc, money, is_leaf, each followed by its type.
    QTest::addColumn<QString>("row");
    QTest::newRow("plain values") << QByteArray(
        R"({"id":12,"busiName":"10元流量包","busiCode":"LLB10","busiIcon":"i","busiAlias":"10YLLB",
                         "busiDesc":"说明","busiMoney":"10元/月","isLeaf":1,"parentId":4})")
                                  << "12|integer|4|integer|10元流量包|text|LLB10|text|i|text|10YLLB|text|"
                                     "说明|text|10元/月|text|1|integer";
    // Leading blanks are skipped and reading stops at the first character that isn't part of the
    // integer: "12abc" gives 12, " 1" gives 1 and "-3" gives -3. The text keys left out here come
    // back as empty text, not NULL.
    QTest::newRow("integers from texts")
        << QByteArray(R"({"id":"12abc","isLeaf":" 1","parentId":"-3","busiName":"a"})")
        << "12|integer|-3|integer|a|text||text||text||text||text||text|1|integer";
    // A text with no leading digits, "abc" or "", counts as 0 and doesn't reject the list. A plus
    // sign is accepted, so "+7x" gives 7.
    QTest::newRow("texts without integer")
        << QByteArray(R"({"id":"abc","isLeaf":"","parentId":"+7x"})")
        << "0|integer|7|integer||text||text||text||text||text||text|0|integer";
    // Fractions are cut towards zero, not rounded or floored: 7.9 becomes 7 and -2.5 becomes -2,
    // where flooring would give -3.
    QTest::newRow("integer part of numbers")
        << QByteArray(R"({"id":7.9,"isLeaf":1.0,"parentId":-2.5})")
        << "7|integer|-2|integer||text||text||text||text||text||text|1|integer";
    // Values outside the 32-bit range stop at its ends instead of wrapping: 1e12 and the text
    // "99999999999" both become 2147483647, and -3000000000 becomes -2147483648.
    QTest::newRow("integers saturate")
        << QByteArray(R"({"id":1e12,"isLeaf":"99999999999","parentId":-3000000000})")
        << "2147483647|integer|-2147483648|integer||text||text||text||text||text||text|2147483647|integer";
    // Numbers in text columns take their shortest decimal form, so 10.0 is stored as "10" while
    // 2.5 stays "2.5". The missing parentId and isLeaf become 0.
    QTest::newRow("numbers as decimal text")
        << QByteArray(
               R"({"id":1,"busiName":5,"busiCode":12345,"busiAlias":2.5,"busiMoney":10.0,"busiDesc":-1})")
        << "1|integer|0|integer|5|text|12345|text||text|2.5|text|-1|text|10|text|0|integer";
    // Null is accepted for texts only. For id or isLeaf it rejects the whole list, as
    // malformedListChangesNothing_data shows.
    QTest::newRow("null and missing texts are empty text")
        << QByteArray(R"({"id":1,"busiName":null,"busiCode":null,"busiIcon":null})")
        << "1|integer|0|integer||text||text||text||text||text||text|0|integer";
    // Blanks at the ends survive, and the quote in the code is stored as an ordinary character, so
    // the value must reach SQLite as data and not as part of the statement.
    QTest::newRow("texts kept as sent")
        << QByteArray(R"({"id":1,"busiName":" 带空格 ","busiCode":"x'); drop table busi_info; --"})")
        << "1|integer|0|integer| 带空格 |text|x'); drop table busi_info; "
           "--|text||text||text||text||text|0|integer";
}

void TestCatalogueUpdate::elementValuesBecomeColumns()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, row);
    CatalogueFixture db;
    QVERIFY(SqliteUtil(db.path()).updateBusiInfos(QJsonArray { QJsonDocument::fromJson(element).object() }));
    // The leading 1 is the row key of the single element. Comparing the complete dump also shows
    // that no second row was written.
    QCOMPARE(db.rows(busiInfoDump), QStringList { QStringLiteral("1|") + row });
}

void TestCatalogueUpdate::replacesInListOrderAndLogs()
{
    CatalogueFixture db;
    db.fillSample();
    // A favourite whose code is also in the new list, so the last check can tell whether the
    // replacement touches that table.
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('B')"));
    SqliteUtil store(db.path());
    // The number is the length of the list, not a count of stored rows:
    // malformedListChangesNothing expects 2 even when the first element is refused.
    QTest::ignoreMessage(QtDebugMsg, "插入---》3");
    QTest::ignoreMessage(QtDebugMsg, "提交事务成功");
    // The ids run 30, 10, 20, so list order and id order give different results and the checks
    // below can tell them apart.
    QVERIFY(store.updateBusiInfos(QJsonArray { entry(30, "C"), entry(10, "A"), entry(20, "B") }));
    // Row keys follow the list, so search lists catalogue order, not busi_id order.
    QCOMPARE(db.rows(QStringLiteral("select _id, busi_id, busi_code from busi_info order by _id")),
        (QStringList { "1|30|C", "2|10|A", "3|20|B" }));
    // An empty keyword matches all three entries, and the first one is C because the search
    // follows the row keys.
    QList<BusiInfo> found = store.findByKeyWord(QString());
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0).busiCode, QStringLiteral("C"));
    // The lookup by parent doesn't follow the row keys: it starts with A, which has the lowest
    // busi_id, although C heads the list.
    QCOMPARE(store.findBusiInfoByParentId(3).first().busiCode, QStringLiteral("A"));
    QCOMPARE(db.rows(favoritesDump), QStringList { "1|B" });
}

// One bad element must reject the whole list. In all rows but the last the good element comes
// first, so a store that kept what it had read before the fault would be caught. The last row puts
// the fault first.
void TestCatalogueUpdate::malformedListChangesNothing_data()
{
    QTest::addColumn<QByteArray>("list");
    const char *good = R"({"id":1,"busiCode":"OK"})";
    // This row and the next three hold elements that aren't objects at all.
    QTest::newRow("number element") << QByteArray("[") + good + ",5]";
    QTest::newRow("text element") << QByteArray("[") + good + R"(,"entry"])";
    QTest::newRow("array element") << QByteArray("[") + good + ",[1,2]]";
    QTest::newRow("null element") << QByteArray("[") + good + ",null]";
    // From here the element is an object but one value has a type with no conversion: null, bool
    // or object for an integer, array or bool for a text.
    QTest::newRow("null id") << QByteArray("[") + good + R"(,{"id":null,"busiCode":"X"}])";
    QTest::newRow("null isLeaf") << QByteArray("[") + good + R"(,{"id":2,"isLeaf":null}])";
    QTest::newRow("bool parentId") << QByteArray("[") + good + R"(,{"id":2,"parentId":true}])";
    QTest::newRow("object isLeaf") << QByteArray("[") + good + R"(,{"id":2,"isLeaf":{"v":1}}])";
    QTest::newRow("array text") << QByteArray("[") + good + R"(,{"id":2,"busiName":["a"]}])";
    QTest::newRow("bool text") << QByteArray("[") + good + R"(,{"id":2,"busiCode":false}])";
    QTest::newRow("first element bad") << QByteArray(R"([{"id":null},)") + good + "]";
}

void TestCatalogueUpdate::malformedListChangesNothing()
{
    QFETCH(QByteArray, list);
    CatalogueFixture db;
    db.fillSample();
    // Taken with row keys and types, so deleting the old rows and writing equal ones under other
    // keys would still show up.
    const QStringList before = db.rows(busiInfoDump);
    // Both lengths of log stay the same for all rows because each list has two elements.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^插入---》2$")));
    QTest::ignoreMessage(QtDebugMsg, "回滚事务成功");
    QVERIFY(!SqliteUtil(db.path()).updateBusiInfos(QJsonDocument::fromJson(list).array()));
    QCOMPARE(db.rows(busiInfoDump), before);
}

// No list at all is a failure, unlike the empty list in emptyListEmptiesTheCatalogue, which is a
// valid update. Mixing up the two would wipe the catalogue after a download that brought nothing.
void TestCatalogueUpdate::absentListChangesNothing()
{
    CatalogueFixture db;
    db.fillSample();
    const QStringList before = db.rows(busiInfoDump);
    SqliteUtil store(db.path());
    QVERIFY(!store.updateBusiInfos(std::nullopt));
    QVERIFY(!store.updateHotBusiInfos(std::nullopt));
    QCOMPARE(db.rows(busiInfoDump), before);

    const QString missing = db.folder() + QStringLiteral("/missing.sqlite3");
    QVERIFY(!SqliteUtil(missing).updateBusiInfos(std::nullopt));
    QVERIFY(!QFile::exists(missing)); // not even opened
}

void TestCatalogueUpdate::emptyListEmptiesTheCatalogue()
{
    CatalogueFixture db;
    db.fillSample();
    // The favourite and the hot entry name a code that is about to leave the catalogue. Both rows
    // must outlive it, since these tables hold codes and aren't cleaned up along with the
    // catalogue.
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('LLB10')"));
    db.exec(QStringLiteral("insert into busi_top (busi_code) values ('LLB10')"));
    QVERIFY(SqliteUtil(db.path()).updateBusiInfos(QJsonArray()));
    QCOMPARE(db.rows(QStringLiteral("select count(*) from busi_info")), QStringList { "0" });
    QCOMPARE(db.rows(favoritesDump), QStringList { "1|LLB10" });
    QCOMPARE(db.rows(busiTopDump), QStringList { "1|LLB10|text" });
}

// Makes the replacement fail at different steps. The flag rowsCounted tells whether the step that
// logs the list length is reached: it is once the old rows are deleted, even if the insert then
// can't be prepared.
void TestCatalogueUpdate::failedWritesUndoTheReplacement_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("rowsQuery");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("rowsCounted");
    // Serves the rows where busi_info remains a readable table. The other two need their own query
    // because their setup drops or renames it.
    const QString rows = QStringLiteral("select busi_id, busi_code from busi_info order by _id");
    // The trigger lets A in and refuses BAD, the second entry. By then the old rows are deleted
    // and one new row is written, so the rollback has both to undo.
    QTest::newRow("an insert fails")
        << "create trigger refuse before insert on busi_info when new.busi_code = 'BAD' "
           "begin select raise(abort, 'refused'); end"
        << rows << "refused" << true;
    // The trigger fires once per deleted row, so this case relies on the sample having put rows
    // into busi_info.
    QTest::newRow("old rows cannot be deleted")
        << "create trigger keep before delete on busi_info begin select raise(abort, 'kept'); end" << rows
        << "kept" << false;
    // With busi_info gone there is nothing of it to compare, so the favourites are counted
    // instead.
    QTest::newRow("table missing") << "drop table busi_info"
                                   << QStringLiteral("select count(*) from busi_favorites")
                                   << "no such table: busi_info" << false;
    // A view whose delete works but which takes no insert: the insert cannot be prepared.
    QTest::newRow("insert cannot be prepared")
        << "alter table busi_info rename to busi_rows; create view busi_info as select * from busi_rows; "
           "create trigger clear instead of delete on busi_info begin delete from busi_rows; end"
        << QStringLiteral("select busi_id, busi_code from busi_rows order by _id")
        << "cannot modify busi_info because it is a view" << true;
}

void TestCatalogueUpdate::failedWritesUndoTheReplacement()
{
    QFETCH(QString, setup);
    QFETCH(QString, rowsQuery);
    QFETCH(QString, error);
    QFETCH(bool, rowsCounted);
    CatalogueFixture db;
    db.fillSample();
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('LLB10')"));
    // Runs after the sample is in place, because the setup takes away or blocks the table that the
    // sample fills.
    db.exec(setup);
    // Read after the setup, since the query may name busi_rows, which exists only from then on.
    const QStringList before = db.rows(rowsQuery);
    // Announced only where it will come: a message that is announced but not logged would fail the
    // test.
    if (rowsCounted)
        QTest::ignoreMessage(QtDebugMsg, "插入---》3");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("[ERROR] ") + error));
    QTest::ignoreMessage(QtDebugMsg, "回滚事务成功");
    const bool stored
        = SqliteUtil(db.path()).updateBusiInfos(QJsonArray { entry(1, "A"), entry(2, "BAD"), entry(3, "C") });
    QVERIFY(!stored);
    QCOMPARE(db.rows(rowsQuery), before);
}

// A second connection holds the file while the store tries to write. The update has to give up
// with an error and leave the rows alone.
void TestCatalogueUpdate::lockedFileChangesNothing()
{
    CatalogueFixture db;
    db.fillSample();
    const QStringList before = db.rows(busiInfoDump);
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(db.path()).constData(), &writer), SQLITE_OK);
    // An exclusive transaction usually keeps out readers as well as writers, so the store is
    // stopped wherever it first needs the file.
    QCOMPARE(sqlite3_exec(writer, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ERROR\\] database is locked")));
    // The result is kept and checked later. A failing QVERIFY returns at once, which would leave
    // the other connection open, and the dump below can't be read until the lock is released.
    const bool stored = SqliteUtil(db.path()).updateBusiInfos(QJsonArray { entry(1, "A") });
    sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    QVERIFY(!stored);
    QCOMPARE(db.rows(busiInfoDump), before);
}

// Follows one favourite while its code leaves the catalogue and comes back under a different id.
void TestCatalogueUpdate::favouriteFollowsItsCodeAcrossUpdates()
{
    CatalogueFixture db;
    SqliteUtil store(db.path());
    QVERIFY(store.updateBusiInfos(QJsonArray { entry(1, "A"), entry(2, "B") }));
    QCOMPARE(store.addToFavorite(store.findByKeyWord(QStringLiteral("B")).first()), 1);
    QCOMPARE(store.queryFavoriteBusiInfo().size(), 1);

    // B drops out of the catalogue. The query then leaves it out, because it returns only
    // favourites whose code has a catalogue entry.
    QVERIFY(store.updateBusiInfos(QJsonArray { entry(1, "A") }));
    QVERIFY(store.queryFavoriteBusiInfo().isEmpty());
    QCOMPARE(db.rows(favoritesDump), QStringList { "1|B" }); // still stored

    // B returns with id 5 instead of 2, and the favourite shows the new id. The link is therefore
    // the code, and ids may change between lists.
    QVERIFY(store.updateBusiInfos(QJsonArray { entry(5, "B"), entry(1, "A") }));
    const QList<BusiInfo> favourites = store.queryFavoriteBusiInfo();
    QCOMPARE(favourites.size(), 1);
    QCOMPARE(favourites.first().busiId, 5);
}

void TestCatalogueUpdate::hotListReplacesOnlyTheHotList()
{
    CatalogueFixture db;
    db.fillSample();
    // Three old rows are replaced by three new ones, and the expected keys 1 to 3 show that
    // numbering starts again.
    db.exec(QStringLiteral("insert into busi_top (busi_code) values ('OLD1'), ('OLD2'), ('OLD3')"));
    db.exec(QStringLiteral("insert into busi_favorites (busi_code) values ('OKTC')"));
    const QStringList catalogue = db.rows(busiInfoDump);
    SqliteUtil store(db.path());
    // Two lines per element: the stored code, then its position counted from 0. The fifth line
    // ends in a blank because the third element has no code.
    const char *logged[] = { "插入成功 YJLLB", "插入成功 0", "插入成功 12", "插入成功 1", "插入成功 ",
        "插入成功 2", "提交事务成功" };
    for (const char *line : logged)
        QTest::ignoreMessage(QtDebugMsg, line);
    // The number 12 is stored as the text "12", and the object without busiCode still takes a row,
    // with empty text.
    QVERIFY(store.updateHotBusiInfos(parseArray(R"([{"busiCode":"YJLLB"},{"busiCode":12},{"other":1}])")));
    QCOMPARE(db.rows(busiTopDump), (QStringList { "1|YJLLB|text", "2|12|text", "3||text" }));
    // Only YJLLB comes back, since the codes "12" and "" match no catalogue entry. Storing a hot
    // code doesn't require that the catalogue knows it.
    QCOMPARE(codesOf(store.queryTopBusiInfo()), QStringList { "YJLLB" });
    QCOMPARE(db.rows(busiInfoDump), catalogue);
    QCOMPARE(db.rows(favoritesDump), QStringList { "1|OKTC" });

    // As with the catalogue, an empty list is a success and clears the table.
    QVERIFY(store.updateHotBusiInfos(QJsonArray()));
    QCOMPARE(db.rows(busiTopDump), QStringList {});
}

void TestCatalogueUpdate::malformedHotListChangesNothing()
{
    CatalogueFixture db;
    db.exec(QStringLiteral("insert into busi_top (busi_code) values ('KEEP')"));
    // A is written and logged before the plain text "B" turns out not to be an object. The
    // rollback then has to remove A and bring back KEEP under its old key.
    QTest::ignoreMessage(QtDebugMsg, "插入成功 A");
    QTest::ignoreMessage(QtDebugMsg, "插入成功 0");
    QTest::ignoreMessage(QtDebugMsg, "回滚事务成功");
    QVERIFY(!SqliteUtil(db.path()).updateHotBusiInfos(parseArray(R"([{"busiCode":"A"},"B"])")));
    QCOMPARE(db.rows(busiTopDump), QStringList { "1|KEEP|text" });
}

QTEST_GUILESS_MAIN(TestCatalogueUpdate)
#include "tst_catalogue_update.moc"
