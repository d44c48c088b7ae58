// The catalogue store against the same statements written straight on the SQLite C API.
#include "SqliteUtil.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

// The names given to the four benchmarks below spell this number out, so a change here needs a
// change there too.
constexpr int catalogueSize = 20000;

// Builds rows in blocks of 20: the first of each block is a category with parentId 0, the other 19
// are leaves that point back to it. For i = 47 the id is 50 and the parent is 47 / 20 * 20 + 3 =
// 43, which is the id given at i = 40.
QJsonArray catalogue()
{
    QJsonArray list;
    for (int i = 0; i < catalogueSize; ++i) {
        const bool category = i % 20 == 0;
        // Each tenth name contains the key word searched for below. Half of those 2,000 rows are
        // categories, which the search leaves out, so it finds the 1,000 leaves at i = 10, 30, 50
        // and so on. The description holds the word in every row, but plainSearch does not look
        // there.
        list.append(QJsonObject { { "id", i + 3 },
            { "busiName",
                (i % 10 == 0 ? QStringLiteral("%1元流量包") : QStringLiteral("商旅套餐%1")).arg(i) },
            { "busiCode", QStringLiteral("TC%1").arg(i) }, { "busiIcon", category ? "icon_tariff" : "" },
            { "busiAlias", QStringLiteral("SLTC%1").arg(i) },
            { "busiDesc", "每月58元，含国内通话300分钟、国内流量1GB，超出部分按标准资费收取。" },
            { "busiMoney", "58元/月" }, { "isLeaf", category ? 0 : 1 },
            { "parentId", category ? 0 : i / 20 * 20 + 3 } });
    }
    return list;
}

// A fresh catalogue file with the shipped schema, one per benchmark case.
class CatalogueFile
{
public:
    // Creates the database and runs the whole schema script in one call. A failure aborts the run,
    // since there would be no tables to measure against.
    CatalogueFile()
        : m_path(m_dir.filePath(QStringLiteral("brisa.sqlite3")))
    {
        QFile schemaFile(QStringLiteral(BRISA_CATALOGUE_SCHEMA));
        if (!schemaFile.open(QIODevice::ReadOnly))
            std::abort();
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(m_path).constData(), &db);
        if (sqlite3_exec(db, schemaFile.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_close(db);
    }
    const QString &path() const { return m_path; }

private:
    // Declared before m_path because the path is built from it in the initializer list. The folder
    // goes away with this object, so a store opened on the file has to be declared after it, to be
    // destroyed first.
    QTemporaryDir m_dir;
    QString m_path;
};

// Replaces the whole table within one transaction; the return value is the outcome of the COMMIT.
// Opening and closing the database happen in here too, so they count towards the measured time.
bool plainUpdate(const QString &path, const QJsonArray &list)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Without the explicit transaction each of the 20,000 inserts would commit on its own, and the
    // time would be mostly that of the commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "delete from busi_info", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
        "insert into busi_info (busi_id, busi_name, busi_code, busi_icon, busi_alias, busi_desc, busi_money, "
        "is_leaf, "
        "parent_id) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        -1, &insert, nullptr);
    // The order must follow the column list of the insert: entry 0 goes to parameter ?2 and entry
    // 5 to ?7.
    static const char *const texts[]
        = { "busiName", "busiCode", "busiIcon", "busiAlias", "busiDesc", "busiMoney" };
    for (const QJsonValue value : list) {
        const QJsonObject element = value.toObject();
        sqlite3_bind_int(insert, 1, element.value(QLatin1StringView("id")).toInt());
        for (int i = 0; i < 6; ++i) {
            const QByteArray text = element.value(QLatin1StringView(texts[i])).toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the byte array
            // dies at the end of this pass while the statement runs later.
            sqlite3_bind_text(insert, 2 + i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(insert, 8, element.value(QLatin1StringView("isLeaf")).toInt());
        sqlite3_bind_int(insert, 9, element.value(QLatin1StringView("parentId")).toInt());
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before it takes new values for the next
        // row.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return committed;
}

// A NULL column comes back as a null pointer, which fromUtf8 turns into a null string.
QString columnText(sqlite3_stmt *row, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, column)));
}

// Opens the database, runs one search and closes it again on each call, and copies every row found
// into a BusiInfo.
QList<BusiInfo> plainSearch(const QString &path, const QString &keyWord)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db,
        "select busi_id,busi_name,busi_code,busi_icon,busi_alias,busi_desc,busi_money,is_leaf from busi_info "
        "where is_leaf = 1 and (busi_name like ?1 or busi_alias like ?1) order by _id",
        -1, &query, nullptr);
    // The word is matched anywhere in the name or the alias; ?1 appears twice in the statement, so
    // one bind serves both. A % or _ inside the word would act as a wildcard, and an empty word
    // gives %%, which matches any text.
    const QByteArray pattern = (u'%' + keyWord + u'%').toUtf8();
    sqlite3_bind_text(query, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    QList<BusiInfo> found;
    while (sqlite3_step(query) == SQLITE_ROW) {
        BusiInfo info;
        // The column numbers follow the select list and have to move with it.
        info.busiId = sqlite3_column_int(query, 0);
        info.busiName = columnText(query, 1);
        info.busiCode = columnText(query, 2);
        info.busiIcon = columnText(query, 3);
        info.busiAlias = columnText(query, 4);
        info.busiDesc = columnText(query, 5);
        info.busiMoney = columnText(query, 6);
        info.isLeaf = sqlite3_column_int(query, 7);
        found.append(info);
    }
    // The statement has to go before the connection: sqlite3_close refuses while one is still
    // open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return found;
}

// List and file are made before the loop and stay out of the timing. From the second pass on, each
// update also deletes the 20,000 rows the previous one wrote.
void UpdateBusiInfos20000_Baseline(benchmark::State &state)
{
    const QJsonArray list = catalogue();
    CatalogueFile file;
    for ([[maybe_unused]] auto _ : state) {
        if (!plainUpdate(file.path(), list))
            state.SkipWithError("update failed");
    }
}

// One store object serves all passes, so its construction is not timed.
void UpdateBusiInfos20000_Brisa(benchmark::State &state)
{
    const QJsonArray list = catalogue();
    CatalogueFile file;
    SqliteUtil store(file.path());
    for ([[maybe_unused]] auto _ : state) {
        if (!store.updateBusiInfos(list))
            state.SkipWithError("update failed");
    }
}

const QString keyWord = QStringLiteral("流量");

// The table is filled by plainUpdate in both search cases, so they read the same rows whichever
// code does the searching.
void FindByKeyWord20000_Baseline(benchmark::State &state)
{
    CatalogueFile file;
    plainUpdate(file.path(), catalogue());
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(plainSearch(file.path(), keyWord));
}

void FindByKeyWord20000_Brisa(benchmark::State &state)
{
    CatalogueFile file;
    plainUpdate(file.path(), catalogue());
    SqliteUtil store(file.path());
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(store.findByKeyWord(keyWord));
}

} // namespace

BENCHMARK(UpdateBusiInfos20000_Baseline)
    ->Name("UpdateBusiInfos20000/Baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UpdateBusiInfos20000_Brisa)->Name("UpdateBusiInfos20000/Brisa")->Unit(benchmark::kMillisecond);
BENCHMARK(FindByKeyWord20000_Baseline)->Name("FindByKeyWord20000/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(FindByKeyWord20000_Brisa)->Name("FindByKeyWord20000/Brisa")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The per-call log lines are not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.catalogue.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
