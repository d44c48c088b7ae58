/*
 * Reads and changes the catalogue's three tables, busi_info, busi_favorites and busi_top, through
 * a connection opened afresh in each operation. Reads prepare one of the fixed queries and pass it
 * to readAll, so a file that cannot be opened or queried looks like an empty list. Favourites are
 * changed by single statements, while the downloaded lists go through replaceTable with a matching
 * row writer. The only state shared between instances is the count of committed catalogue
 * replacements.
 */
#include "SqliteUtil.h"

#include "CatalogueInstaller.h"
#include "CatalogueLog.h"
#include "CatalogueRowWriters.h"
#include "SqliteHandles.h"

#include <QStandardPaths>

#include <atomic>

#include <sqlite3.h>

namespace {

// Every list read selects these columns in this order; rowToBusiInfo depends on it.
#define BUSI_COLUMNS "busi_id,busi_name,busi_code,busi_icon,busi_alias,busi_desc,busi_money,is_leaf"
// Same columns and order as above, qualified because busi_code exists in both joined tables.
#define JOINED_COLUMNS                                                                                       \
    "A.busi_id,A.busi_name,A.busi_code,A.busi_icon,A.busi_alias,A.busi_desc,A.busi_money,A.is_leaf"

constexpr const char *childrenQuery
    = "select " BUSI_COLUMNS " from busi_info where parent_id = ?1 order by busi_id";
// The join goes by code, so a favourite whose code is absent from busi_info is not listed, though
// its row stays and shows again once the code returns. Order follows the favourites' own _id.
constexpr const char *favoritesQuery
    = "select " JOINED_COLUMNS " from busi_info A,busi_favorites B where A.busi_code = B.busi_code "
      "order by B._id";
constexpr const char *hotListQuery
    = "select " JOINED_COLUMNS " from busi_info A,busi_top B where A.busi_code = B.busi_code order by B._id";
// Both LIKE tests share ?1, so one bind serves name and alias. The parentheses keep is_leaf = 1
// applied to both; without them an alias match could return a category.
constexpr const char *keyWordQuery = "select " BUSI_COLUMNS " from busi_info where is_leaf = 1 and "
                                     "(busi_name like ?1 or busi_alias like ?1) order by _id";

#undef BUSI_COLUMNS
#undef JOINED_COLUMNS

// Atomic so that the count can be raised and read from different threads.
std::atomic<quint64> replacedCatalogues = 0;

// Indexes follow the select list, not the struct: alias is column 4 and desc column 5, while
// BusiInfo declares them the other way round.
BusiInfo rowToBusiInfo(const PreparedStatement &row)
{
    BusiInfo info;
    info.busiId = row.intColumn(0);
    info.busiName = row.textColumn(1);
    info.busiCode = row.textColumn(2);
    info.busiIcon = row.textColumn(3);
    info.busiAlias = row.textColumn(4);
    info.busiDesc = row.textColumn(5);
    info.busiMoney = row.textColumn(6);
    info.isLeaf = row.intColumn(7);
    return info;
}

// Stops at the first step that yields no row, be it the end or an error, and returns what was read
// until then.
QList<BusiInfo> readAll(PreparedStatement &query)
{
    QList<BusiInfo> entries;
    if (!query.isPrepared())
        return entries;
    while (query.step() == SQLITE_ROW)
        entries.append(rowToBusiInfo(query));
    return entries;
}

void logError(const CatalogueConnection &db)
{
    qCWarning(lcCatalogue, "[ERROR] %s", qUtf8Printable(db.errorMessage()));
}

} // namespace

SqliteUtil::SqliteUtil()
    : m_dbFilePath(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/brisa.sqlite3"))
{ }

SqliteUtil::SqliteUtil(QString dbFilePath)
    : m_dbFilePath(std::move(dbFilePath))
{ }

void SqliteUtil::createDatabase()
{
    // The result is not needed: false also covers the ordinary case of a catalogue already in
    // place.
    CatalogueInstaller::install(QString::fromLatin1(CatalogueInstaller::shippedCatalogue), m_dbFilePath);
}

QList<BusiInfo> SqliteUtil::findBusiInfoByParentId(int parentId)
{
    CatalogueConnection db(m_dbFilePath);
    PreparedStatement query(db, childrenQuery);
    query.bindInt(1, parentId);
    return readAll(query);
}

QList<BusiInfo> SqliteUtil::queryFavoriteBusiInfo()
{
    CatalogueConnection db(m_dbFilePath);
    PreparedStatement query(db, favoritesQuery);
    return readAll(query);
}

QList<BusiInfo> SqliteUtil::queryTopBusiInfo()
{
    CatalogueConnection db(m_dbFilePath);
    PreparedStatement query(db, hotListQuery);
    return readAll(query);
}

QList<BusiInfo> SqliteUtil::findByKeyWord(const QString &keyWord)
{
    CatalogueConnection db(m_dbFilePath);
    PreparedStatement query(db, keyWordQuery);
    // "ab" becomes "%ab%". A % or _ typed by the user keeps its wildcard meaning, and an empty
    // keyword gives "%%", which matches any name or alias that is not NULL.
    query.bindText(1, u'%' + keyWord + u'%');
    return readAll(query);
}

// Looks the code up before inserting, so adding the same business twice returns 1 and then 2 and
// leaves one row.
int SqliteUtil::addToFavorite(const BusiInfo &busiInfo)
{
    CatalogueConnection db(m_dbFilePath);
    if (!db.isOpen())
        return 0;
    {
        // The enclosing block finalizes the lookup before the insert starts.
        PreparedStatement lookup(db, "select _id from busi_favorites where busi_code = ?1");
        if (!lookup.isPrepared())
            return 0;
        lookup.bindText(1, busiInfo.busiCode);
        if (lookup.step() == SQLITE_ROW)
            return 2;
    }
    PreparedStatement insert(db, "insert into busi_favorites (busi_code) values (?1)");
    insert.bindText(1, busiInfo.busiCode);
    if (insert.isPrepared() && insert.stepDone()) {
        qCDebug(lcCatalogue, "添加业务到收藏夹成功");
        return 1;
    }
    logError(db);
    return 0;
}

bool SqliteUtil::deleteFavoriteBusiInfo(const BusiInfo &busiInfo)
{
    CatalogueConnection db(m_dbFilePath);
    if (!db.isOpen())
        return false;
    PreparedStatement remove(db, "delete from busi_favorites where busi_code = ?1");
    remove.bindText(1, busiInfo.busiCode);
    // A delete that matches no row also ends in SQLITE_DONE, so removing a business that is not a
    // favourite returns true.
    if (remove.isPrepared() && remove.stepDone()) {
        qCDebug(lcCatalogue, "删除收藏夹中的业务成功");
        return true;
    }
    logError(db);
    return false;
}

bool SqliteUtil::clearFavorite()
{
    CatalogueConnection db(m_dbFilePath);
    if (!db.isOpen())
        return false;
    QString error;
    if (db.exec("delete from busi_favorites", &error)) {
        qCDebug(lcCatalogue, "清空收藏夹成功");
        return true;
    }
    qCWarning(lcCatalogue, "[ERROR] %s", qUtf8Printable(error));
    return false;
}

bool SqliteUtil::updateBusiInfos(const std::optional<QJsonArray> &busiInfos)
{
    if (!replaceTable(m_dbFilePath, busiInfos, BusiInfoRowWriter()))
        return false;
    // Counted only after the commit; a refused or failed update leaves the count alone, and
    // screens keep their entries.
    ++replacedCatalogues;
    return true;
}

quint64 SqliteUtil::catalogueGeneration()
{
    return replacedCatalogues;
}

bool SqliteUtil::updateHotBusiInfos(const std::optional<QJsonArray> &hotBusiInfos)
{
    // Does not raise catalogueGeneration, which tracks busi_info alone.
    return replaceTable(m_dbFilePath, hotBusiInfos, HotListRowWriter());
}
