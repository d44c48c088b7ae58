// Replacing the catalogue or the hot list from a downloaded list: a scratch file on tmpfs with
// the shipped schema and one favourite. A replacement that reports success stored every
// element; one that fails left the table as it was; neither touches the favourites.
#include "FuzzCheck.h"
#include "LenientJson.h"
#include "SqliteUtil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Lists of up to 64 elements are tried; longer ones are skipped before the store is touched, which
// bounds the work done for one input.
constexpr qsizetype maximumElements = 64;

// Global because QTemporaryDir deletes its folder when destroyed: the database must outlive the
// single inputs, which all work on the same file.
std::unique_ptr<QTemporaryDir> scratchFolder;
QString scratchFile;

// Boils a table down to one comparable text, the row count and then the rows in _id order: a
// single row with _id 1 and code F7 gives "1|1,'F7'". An empty table gives "0|", because coalesce
// replaces the NULL that group_concat returns for no rows. quote() keeps a NULL code apart from
// the text 'NULL'.
QString tableDigest(const char *table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(scratchFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql
        = QByteArray("select count(*) || '|' || coalesce(group_concat(t._id || ',' || quote(t.busi_code),"
                     " ';'), '') from (select _id, busi_code from ")
        + table + " order by _id) t";
    sqlite3_stmt *statement = nullptr;
    QString digest = QStringLiteral("<error>");
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        digest = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return digest;
}

qsizetype rowCount(const char *table)
{
    return tableDigest(table).section(QLatin1Char('|'), 0, 0).toLongLong();
}

void exec(const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(
        scratchFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "scratch catalogue: %s\n", error);
        std::abort();
    }
    sqlite3_close(db);
}

// The tables are not reset between inputs, so the state before is whatever the previous input
// left. The digests use a connection of their own and therefore see just what the store has
// committed. A stored list must give one row per element, so a list of three with a repeated code
// still needs three rows.
void checkReplacement(bool hotList, const QJsonArray &list)
{
    const char *table = hotList ? "busi_top" : "busi_info";
    const QString before = tableDigest(table);
    const QString favouritesBefore = tableDigest("busi_favorites");

    SqliteUtil store(scratchFile);
    const bool stored = hotList ? store.updateHotBusiInfos(list) : store.updateBusiInfos(list);

    if (stored)
        BRISA_FUZZ_CHECK(rowCount(table) == list.size());
    else
        BRISA_FUZZ_CHECK(tableDigest(table) == before);
    BRISA_FUZZ_CHECK(tableDigest("busi_favorites") == favouritesBefore);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    scratchFolder = std::make_unique<QTemporaryDir>(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/brisa-fuzz-XXXXXX") : QString());
    scratchFile = scratchFolder->filePath(QStringLiteral("catalogue.sqlite3"));
    QFile schema(QStringLiteral(BRISA_CATALOGUE_SCHEMA));
    if (!scratchFolder->isValid() || !schema.open(QIODevice::ReadOnly))
        std::abort();
    exec(schema.readAll());
    // Needs the table made by the schema above. With no favourite stored, a replacement that
    // wrongly emptied this table would go unnoticed.
    exec("insert into busi_favorites (busi_code) values ('F7')");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray json(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const std::optional<QJsonValue> value = LenientJson::parse(json);
    if (!value || !value->isArray() || value->toArray().size() > maximumElements)
        return 0;
    // The low bit of the first byte picks the table: odd for the hot list, even for the catalogue.
    checkReplacement(data[0] % 2 == 1, value->toArray());
    return 0;
}
