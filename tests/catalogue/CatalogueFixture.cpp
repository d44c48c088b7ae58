/*
 * Builds a temporary catalogue database from the schema file and lets tests read and write it with
 * plain SQL. Each operation opens its own connection through RawDb and closes it before returning,
 * so no handle or lock is left when the store under test opens the same file. Errors travel as
 * exceptions inside the helpers and become test failures or a marker row at the public methods.
 * The constructor must have run the schema before rows can be added, and the folder goes away with
 * the fixture.
 */
#include "catalogue/CatalogueFixture.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <stdexcept>

namespace {

// Scoped raw connection for the fixture's own statements.
class RawDb
{
public:
    explicit RawDb(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    // Statements have to be finalized before this point: sqlite3_close refuses with SQLITE_BUSY
    // while one is open, and the connection would stay.
    ~RawDb() { sqlite3_close(m_db); }
    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Called by sqlite3_exec once per result row, with `target` being the list that run() passes. SQL
// NULL arrives as a null pointer, so the row (1, NULL) becomes "1|<null>". A non-zero return would
// abort the query.
int collectRow(void *target, int columns, char **values, char **)
{
    QStringList fields;
    for (int i = 0; i < columns; ++i)
        fields << (values[i] ? QString::fromUtf8(values[i]) : QStringLiteral("<null>"));
    static_cast<QStringList *>(target)->append(fields.join(u'|'));
    return 0;
}

// Accepts several statements separated by semicolons, which is how the whole schema goes through
// in one call. Rows of all of them end up in one list.
QStringList run(const QString &path, const QString &sql)
{
    RawDb db(path);
    QStringList rows;
    char *message = nullptr;
    if (sqlite3_exec(db.get(), sql.toUtf8().constData(), collectRow, &rows, &message) != SQLITE_OK) {
        // The text is copied before it is freed, because SQLite allocated it and the exception
        // outlives it.
        const std::string error = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(error + " in: " + sql.toStdString());
    }
    return rows;
}

QByteArray readSchema()
{
    QFile schema(QStringLiteral(BRISA_CATALOGUE_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema not readable");
    return schema.readAll();
}

} // namespace

CatalogueFixture::CatalogueFixture()
    : m_path(m_dir.filePath(QStringLiteral("brisa.sqlite3")))
{
    // m_dir is declared before m_path, so the folder exists when the path is built. Opening the
    // connection creates the file.
    run(m_path, QString::fromUtf8(readSchema()));
}

void CatalogueFixture::exec(const QString &sql) const
{
    try {
        run(m_path, sql);
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

QStringList CatalogueFixture::rows(const QString &sql) const
{
    try {
        return run(m_path, sql);
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
        // QFAIL cannot be used in a function that returns a value, so a marker row is returned
        // that makes the caller's comparison fail.
        return { QStringLiteral("<error>") };
    }
}

// Icon, description and price are derived: code "LLB10" gives icon "icon_llb10" and price
// "LLB10元/月".
void CatalogueFixture::addEntry(int busiId, int parentId, const QString &name, const QString &code,
    const QString &alias, int isLeaf) const
{
    RawDb db(m_path);
    sqlite3_stmt *insert = nullptr;
    // The result is not checked here: a failed prepare leaves `insert` null, stepping it does not
    // give SQLITE_DONE, and the last line reports that.
    sqlite3_prepare_v2(db.get(),
        "insert into busi_info (busi_id, parent_id, busi_name, busi_code, busi_icon, busi_alias, busi_desc, "
        "busi_money, is_leaf) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &insert, nullptr);
    const QByteArray fields[]
        = { name.toUtf8(), code.toUtf8(), ("icon_" + code.toLower()).toUtf8(), alias.toUtf8(),
              (name + QStringLiteral("的介绍")).toUtf8(), (code + QStringLiteral("元/月")).toUtf8() };
    sqlite3_bind_int(insert, 1, busiId);
    sqlite3_bind_int(insert, 2, parentId);
    // Entry i goes to parameter 3 + i, from 3 (busi_name) to 8 (busi_money), so the array must
    // keep the column order.
    for (int i = 0; i < 6; ++i)
        sqlite3_bind_text(insert, 3 + i, fields[i].constData(), int(fields[i].size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 9, isLeaf);
    const int stepped = sqlite3_step(insert);
    // Finalized before the check, since a failing QCOMPARE returns at once.
    sqlite3_finalize(insert);
    QCOMPARE(stepped, SQLITE_DONE);
}

void CatalogueFixture::fillSample() const
{
    // Ten rows: four categories and six businesses. The odd ones serve the search tests: 3103
    // before 3101 separates insertion order from busi_id order, and there are a lower-case alias,
    // a quote and a percent sign.
    addEntry(1, 0, QStringLiteral("我的收藏"), QStringLiteral("FL1"), QStringLiteral("WDSC"), 0);
    addEntry(2, 0, QStringLiteral("热点业务"), QStringLiteral("FL2"), QStringLiteral("RDYW"), 0);
    addEntry(3, 0, QStringLiteral("流量业务"), QStringLiteral("FL3"), QStringLiteral("LLYW"), 0);
    addEntry(31, 3, QStringLiteral("流量包"), QStringLiteral("FL31"), QStringLiteral("LLB"), 0);
    addEntry(3103, 31, QStringLiteral("20元流量包"), QStringLiteral("LLB20"), QStringLiteral("20YLLB"), 1);
    addEntry(3101, 31, QStringLiteral("10元流量包"), QStringLiteral("LLB10"), QStringLiteral("10YLLB"), 1);
    addEntry(3102, 31, QStringLiteral("夜间流量包"), QStringLiteral("YJLLB"), QStringLiteral("YJLLB"), 1);
    addEntry(32, 3, QStringLiteral("wlan包月"), QStringLiteral("WLANBY"), QStringLiteral("wlanby"), 1);
    addEntry(33, 3, QStringLiteral("O'K套餐"), QStringLiteral("OKTC"), QStringLiteral("O'KTC"), 1);
    addEntry(34, 3, QStringLiteral("100%满意包"), QStringLiteral("MYB100"), QStringLiteral("100%MYB"), 1);
}
