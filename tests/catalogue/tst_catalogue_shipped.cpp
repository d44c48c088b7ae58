// The catalogue file that ships with the client, as installed from the embedded resource.
#include "SqliteUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// initTestCase installs the catalogue once into a temporary folder and loads all its entries; the
// tests then only read that copy, either through SqliteUtil or with raw SQL in rows(), and do not
// depend on each other.
class TestCatalogueShipped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void schemaIsExactlyTheThreeTables_data();
    void schemaIsExactlyTheThreeTables();
    void treeHasTwoLevelsUnderTheTopCategories();
    void entriesAreWellFormed();
    void familyNetworkBusinesses();
    void hotListAndFavourites();

private:
    // Gives one string per row, columns joined by '|'. A failed open or a bad statement is not
    // reported but yields an empty list, which the comparisons with non-empty expectations turn
    // into a failure.
    QStringList rows(const char *sql) const;

    QTemporaryDir m_dir;
    QString m_path;
    // Filled by initTestCase level by level from the top, not in table order.
    QList<BusiInfo> m_all; // every entry, categories included
};

QStringList TestCatalogueShipped::rows(const char *sql) const
{
    sqlite3 *db = nullptr;
    QStringList result;
    // Opened read-only, so a missing file is an error here and is not created as an empty
    // database.
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        // A lambda without captures converts to the C callback type; the list therefore travels
        // through the `target` pointer.
        sqlite3_exec(
            db, sql,
            [](void *target, int columns, char **values, char **) {
                QStringList fields;
                for (int i = 0; i < columns; ++i)
                    fields << (values[i] ? QString::fromUtf8(values[i]) : QStringLiteral("<null>"));
                static_cast<QStringList *>(target)->append(fields.join(u'|'));
                return 0;
            },
            &result, nullptr);
    }
    // Also reached after a failed open, because SQLite normally hands out a handle even then and
    // it has to be released.
    sqlite3_close(db);
    return result;
}

void TestCatalogueShipped::initTestCase()
{
    QVERIFY2(
        QFile::exists(QStringLiteral(":/brisa/brisa.sqlite3")), "the shipped catalogue is not linked in");
    m_path = m_dir.filePath(QStringLiteral("brisa.sqlite3"));
    SqliteUtil store(m_path);
    store.createDatabase();
    QVERIFY(QFile::exists(m_path));
    // Walks the tree breadth first: children of 0 start the queue, and every entry that is not a
    // leaf appends its own children.
    QList<BusiInfo> pending = store.findBusiInfoByParentId(0);
    while (!pending.isEmpty()) {
        const BusiInfo next = pending.takeFirst();
        m_all << next;
        if (next.isLeaf != 1)
            pending << store.findBusiInfoByParentId(next.busiId);
    }
    // A row whose parent does not exist is not reached by the walk, so the table would count more
    // rows than were collected.
    QCOMPARE(rows("select count(*) from busi_info"), QStringList { QString::number(m_all.size()) });
}

void TestCatalogueShipped::schemaIsExactlyTheThreeTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // Each string is "name|type|pk", as the query in the test returns it. The last part is 1 for
    // the primary key column and 0 for the others, and the order is the column order of the table.
    QTest::newRow("busi_info") << "busi_info"
                               << QStringList { "_id|INTEGER|1", "busi_id|INTEGER|0", "parent_id|INTEGER|0",
                                      "busi_name|TEXT|0", "busi_code|TEXT|0", "busi_icon|TEXT|0",
                                      "busi_alias|TEXT|0", "busi_desc|TEXT|0", "busi_money|TEXT|0",
                                      "is_leaf|INTEGER|0" };
    QTest::newRow("busi_favorites") << "busi_favorites"
                                    << QStringList { "_id|INTEGER|1", "busi_code|TEXT|0" };
    QTest::newRow("busi_top") << "busi_top" << QStringList { "_id|INTEGER|1", "busi_code|TEXT|0" };
}

void TestCatalogueShipped::schemaIsExactlyTheThreeTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // Lists everything in the schema, so an extra index or view fails too, as would an
    // AUTOINCREMENT key, for which SQLite adds its own sqlite_sequence table.
    QCOMPARE(rows("select type, name from sqlite_master order by name"),
        (QStringList { "table|busi_favorites", "table|busi_info", "table|busi_top" }));
    const QByteArray query = "select name, type, pk from pragma_table_info('" + table.toLatin1() + "')";
    QCOMPARE(rows(query.constData()), columns);
}

void TestCatalogueShipped::treeHasTwoLevelsUnderTheTopCategories()
{
    // Checks each level by its is_leaf value: top categories and sub-categories have 0, and the
    // entries below those have 1. No level may be empty below an ordinary top category.
    const QList<BusiInfo> top = SqliteUtil(m_path).findBusiInfoByParentId(0);
    QVERIFY(top.size() >= 8);
    QCOMPARE(top.at(0).busiId, 1);
    QCOMPARE(top.at(0).busiName, QStringLiteral("我的收藏"));
    QCOMPARE(top.at(1).busiId, 2);
    QCOMPARE(top.at(1).busiName, QStringLiteral("热点业务"));
    int businesses = 0;
    for (const BusiInfo &category : top) {
        QCOMPARE(category.isLeaf, 0);
        QVERIFY2(!category.busiIcon.isEmpty(), qPrintable(category.busiName));
        // 1 and 2 are the favourites and the hot list. Their contents come from busi_favorites and
        // busi_top, so no children are required under them.
        if (category.busiId <= 2)
            continue;
        const QList<BusiInfo> subCategories = SqliteUtil(m_path).findBusiInfoByParentId(category.busiId);
        QVERIFY2(!subCategories.isEmpty(), qPrintable(category.busiName));
        for (const BusiInfo &sub : subCategories) {
            QVERIFY2(sub.isLeaf == 0, qPrintable(sub.busiName));
            const QList<BusiInfo> leaves = SqliteUtil(m_path).findBusiInfoByParentId(sub.busiId);
            QVERIFY2(!leaves.isEmpty(), qPrintable(sub.busiName));
            for (const BusiInfo &leaf : leaves) {
                QVERIFY2(leaf.isLeaf == 1, qPrintable(leaf.busiName));
                ++businesses;
            }
        }
    }
    QVERIFY(businesses >= 80);
    // The empty keyword finds every business wherever it hangs. A leaf placed directly under
    // category 2, say, would be found here but not counted above.
    QCOMPARE(SqliteUtil(m_path).findByKeyWord(QString()).size(), businesses);
}

void TestCatalogueShipped::entriesAreWellFormed()
{
    // Asked in SQL, because the int fields of BusiInfo cannot tell NULL from 0.
    QCOMPARE(
        rows("select count(*) from busi_info where busi_id is null or parent_id is null or busi_name is null "
             "or busi_code is null or busi_icon is null or busi_alias is null or busi_desc is null or "
             "busi_money is null or is_leaf is null"),
        QStringList { "0" });
    const QRegularExpression code(QStringLiteral("^[A-Z0-9]+$"));
    const QRegularExpression hanzi(QStringLiteral("\\p{Han}"));
    QSet<int> ids;
    QSet<QString> codes;
    for (const BusiInfo &entry : std::as_const(m_all)) {
        const char *name = qPrintable(entry.busiName);
        // 0 is the parent value of the top level, so no entry may use it as its own id. Ids must
        // also be unique, as children are looked up by them.
        QVERIFY2(entry.busiId > 0 && !ids.contains(entry.busiId), name);
        // Codes are what favourites and the hot list refer to, so a duplicate would make such a
        // reference ambiguous.
        QVERIFY2(code.match(entry.busiCode).hasMatch() && !codes.contains(entry.busiCode), name);
        ids << entry.busiId;
        codes << entry.busiCode;
        QVERIFY2(hanzi.match(entry.busiName).hasMatch(), name);
        QVERIFY2(!entry.busiDesc.isEmpty(), name);
        // A price is required for businesses only; a category may leave it empty.
        QVERIFY2(entry.isLeaf != 1 || !entry.busiMoney.isEmpty(), name);
        // One upper-case initial per Chinese character; digits and Latin letters kept as written.
        QString pattern;
        // Builds one pattern piece per character. "10元流量包" becomes "10" followed by four times
        // [A-Z], which "10YLLB" matches. ASCII letters enter in upper case, and any other
        // character, punctuation included, stands for one letter. Only ASCII letters and digits
        // are inserted literally, so nothing needs escaping.
        for (const QChar c : entry.busiName)
            pattern
                += c.isLetterOrNumber() && c.unicode() < 128 ? QString(c.toUpper()) : QStringLiteral("[A-Z]");
        // Anchored at both ends, so an alias with a missing or extra letter fails as well.
        QVERIFY2(QRegularExpression(u'^' + pattern + u'$').match(entry.busiAlias).hasMatch(),
            qPrintable(entry.busiName + u' ' + entry.busiAlias));
    }
    const auto sample = SqliteUtil(m_path).findByKeyWord(QStringLiteral("10元流量包"));
    // Search matches parts of names, so a further business whose name contains this text would
    // break the check.
    QCOMPARE(sample.size(), 1);
    QCOMPARE(sample.first().busiAlias, QStringLiteral("10YLLB"));
}

void TestCatalogueShipped::familyNetworkBusinesses()
{
    QStringList familyCodes;
    for (const BusiInfo &entry : std::as_const(m_all)) {
        // Collects by the end of the code, so a third entry with this ending would show up as an
        // extra string.
        if (entry.busiCode.endsWith(QStringLiteral("QYW")))
            familyCodes << entry.busiName + u'=' + entry.busiCode.left(5);
    }
    // Plain code unit order puts 市 (U+5E02) before 省 (U+7701), which fixes the expected order
    // below.
    familyCodes.sort();
    QCOMPARE(familyCodes, (QStringList { "市内亲友网=SNQYW", "省内亲友网=QNQYW" }));
    const auto byName = SqliteUtil(m_path).findByKeyWord(QStringLiteral("亲友网"));
    // The same two businesses seen from the user's side: a search for the common part of their
    // names finds exactly two, and both are leaves.
    QCOMPARE(byName.size(), 2);
    for (const BusiInfo &entry : byName)
        QCOMPARE(entry.isLeaf, 1);
}

void TestCatalogueShipped::hotListAndFavourites()
{
    // _id order is the display order, and the store must return the entries in the same order
    // below.
    const QStringList hotCodes = rows("select busi_code from busi_top order by _id");
    QVERIFY(hotCodes.size() >= 8 && hotCodes.size() <= 12);
    // The set drops repeats, so equal sizes mean that no code is listed twice.
    QCOMPARE(QSet<QString>(hotCodes.begin(), hotCodes.end()).size(), hotCodes.size());
    const QList<BusiInfo> hot = SqliteUtil(m_path).queryTopBusiInfo();
    // The store silently leaves out codes that busi_info does not have. Equal sizes therefore
    // prove that every hot code leads to an entry.
    QCOMPARE(hot.size(), hotCodes.size());
    for (qsizetype i = 0; i < hot.size(); ++i) {
        QCOMPARE(hot.at(i).busiCode, hotCodes.at(i));
        QCOMPARE(hot.at(i).isLeaf, 1);
    }
    // The client must start with no favourites, as the file becomes the live copy unchanged.
    QCOMPARE(rows("select count(*) from busi_favorites"), QStringList { "0" });
}

QTEST_GUILESS_MAIN(TestCatalogueShipped)
#include "tst_catalogue_shipped.moc"
