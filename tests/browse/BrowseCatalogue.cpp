/*
 * Builds a known catalogue database for the browse tests and gives them direct access to it. The
 * data folder is first moved to a temporary one; install then deletes any old database, creates
 * the tables from the schema file and fills them through SqliteUtil from JSON entries. Raw SQL
 * goes through one helper that opens and closes its own connection per call, on the path
 * SqliteUtil reports. The sample business objects are made from the same entries, so tests can
 * compare against them without reading the database.
 */
#include "browse/BrowseCatalogue.h"

#include "SqliteUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// SQLite calls this once per row. A NULL becomes an empty string, so the list keeps one item per
// row, and returning anything but 0 would abort the query.
int collectFirstColumn(void *target, int columns, char **values, char **)
{
    if (columns > 0)
        static_cast<QStringList *>(target)->append(QString::fromUtf8(values[0] ? values[0] : ""));
    return 0;
}

bool run(const QString &sql, QStringList *firstColumn = nullptr)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(BrowseCatalogue::livePath()).constData(), &db) == SQLITE_OK;
    char *message = nullptr;
    if (ok) {
        ok = sqlite3_exec(db, sql.toUtf8().constData(), firstColumn ? collectFirstColumn : nullptr,
                 firstColumn, &message)
            == SQLITE_OK;
    }
    // A failed statement fills message, while a failed open is described by the handle. Either
    // text must be read before the two calls below release it.
    if (!ok)
        qWarning("catalogue fixture: %s", message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    // A failed open can still leave a handle that has to be closed.
    sqlite3_close(db);
    return ok;
}

} // namespace

void BrowseCatalogue::isolateDataFolder()
{
    // Lives as long as the test process; removed when it ends.
    static QTemporaryDir dataHome;
    // Must come before the database path is first used; a repeated call names the same folder
    // again.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
}

QString BrowseCatalogue::livePath()
{
    return SqliteUtil().dbFilePath();
}

bool BrowseCatalogue::install(const QJsonArray &entries, const QStringList &hotCodes)
{
    const QString path = livePath();
    QFile::remove(path);
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile schema(QStringLiteral(BRISA_CATALOGUE_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly) || !run(QString::fromUtf8(schema.readAll())))
        return false;
    QJsonArray hot;
    for (const QString &code : hotCodes)
        hot.append(QJsonObject { { "busiCode", code } });
    SqliteUtil store(path);
    // The hot list is written only if the entries went in.
    return store.updateBusiInfos(entries) && store.updateHotBusiInfos(hot);
}

bool BrowseCatalogue::exec(const QString &sql)
{
    return run(sql);
}

QStringList BrowseCatalogue::favoriteCodes()
{
    QStringList codes;
    run(QStringLiteral("select busi_code from busi_favorites order by _id"), &codes);
    return codes;
}

QJsonObject BrowseCatalogue::entry(int id, int parentId, const QString &name, const QString &code, int isLeaf,
    const QString &alias, const QString &money, const QString &desc)
{
    return QJsonObject {
        { "id", id },
        { "parentId", parentId },
        { "busiName", name },
        { "busiCode", code },
        { "busiIcon", QString() },
        { "busiAlias", alias },
        { "busiDesc", desc },
        { "busiMoney", money },
        { "isLeaf", isLeaf },
    };
}

// Parent 0 marks the top level, and the other parents build a tree: 1042 lies under 104, which
// lies under 10. Siblings are not in id order, and SNQYW is the code of 202 but the alias of both
// 201 and 202, so one search text can match in two columns.
QJsonArray BrowseCatalogue::sampleEntries()
{
    return QJsonArray {
        entry(1, 0, "我的收藏", "FL1", 0, "WDSC"),
        entry(2, 0, "热点业务", "FL2", 0, "RDYW"),
        entry(10, 0, "套餐资费", "FL10", 0, "TCZF"),
        entry(20, 0, "家庭业务", "FL20", 0, "JTYW"),
        entry(30, 0, "国际漫游", "FL30", 0, "GJMY"),
        entry(11, 1, "收藏说明", "SCSM", 1, "SCSM", "免费"),
        entry(21, 2, "热点说明", "RDSM", 1, "RDSM", "免费"),
        entry(104, 10, "流量包", "FL104", 0, "LLB"),
        entry(102, 10, "全球通88元套餐", "QQT88", 1, "QQT88YTC", "88元/月",
            "每月88元，含国内主叫通话600分钟。"),
        entry(101, 10, "动感地带套餐", "DGDD", 1, "DGDDTC", "18元/月", "每月18元，含短信300条。"),
        entry(103, 10, "套餐体验区", "FL103", 0, "TCTYQ"),
        entry(1042, 104, "20元流量包", "LLB20", 1, "20YLLB", "20元/月", "每月20元，含国内流量150MB。"),
        entry(1041, 104, "10元流量包", "LLB10", 1, "10YLLB", "10元/月", "每月10元，含国内流量70MB。"),
        entry(203, 20, "亲友网优惠", "YHQYW", 1, "QYWYH", "5元/月"),
        entry(201, 20, "省内亲友网", "QNQYW", 1, "SNQYW", "10元/月", "省内亲友间通话优惠。"),
        entry(202, 20, "市内亲友网", "SNQYW", 1, "SNQYW", "5元/月", "市内亲友间通话优惠。"),
        entry(204, 20, "亲友网套餐", "QYWTC", 1, "QYWTC", "15元/月"),
    };
}

QStringList BrowseCatalogue::sampleHotCodes()
{
    // GONE matches no sample entry. The other three do, as ids 201, 1042 and 102, so their order
    // is not that of the ids.
    return { "QNQYW", "LLB20", "GONE", "QQT88" };
}

// An unknown code gives a default BusiInfo. For a known one, parent and icon are not filled in.
BusiInfo BrowseCatalogue::sampleBusiness(const QString &code)
{
    for (const QJsonValue value : sampleEntries()) {
        const QJsonObject object = value.toObject();
        if (object.value("busiCode").toString() != code)
            continue;
        BusiInfo info;
        info.busiId = object.value("id").toInt();
        info.busiName = object.value("busiName").toString();
        info.busiCode = code;
        info.busiAlias = object.value("busiAlias").toString();
        info.busiDesc = object.value("busiDesc").toString();
        info.busiMoney = object.value("busiMoney").toString();
        info.isLeaf = object.value("isLeaf").toInt();
        return info;
    }
    return {};
}
