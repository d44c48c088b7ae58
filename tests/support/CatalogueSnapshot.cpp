#include "support/CatalogueSnapshot.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <sqlite3.h>

namespace CatalogueSnapshot {
namespace {

constexpr int categoryCount = 20;

class RawConnection
{
public:
    RawConnection(const QString &path, int flags)
    {
        m_open = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) == SQLITE_OK;
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool isOpen() const { return m_open; }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    bool m_open = false;
};

int addRow(void *target, int columns, char **values, char **)
{
    QStringList fields;
    for (int i = 0; i < columns; ++i)
        fields << (values[i] ? QString::fromUtf8(values[i]) : QStringLiteral("<null>"));
    static_cast<QStringList *>(target)->append(fields.join(u'|'));
    return 0;
}

bool collect(const RawConnection &db, const char *sql, QStringList *rows)
{
    char *message = nullptr;
    const bool ok = sqlite3_exec(db.handle(), sql, addRow, rows, &message) == SQLITE_OK;
    if (!ok)
        qWarning("%s: %s", sql, message ? message : "?");
    sqlite3_free(message);
    return ok;
}

QByteArray digestOf(const QStringList &rows)
{
    return QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex();
}

} // namespace

QString catalogueJson(const QString &tag, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const bool category = i < categoryCount;
        const QString number = QString::number(i);
        list.append(QJsonObject {
            { "id", i + 1 },
            { "busiName", tag + QStringLiteral("业务") + number },
            { "busiCode", category ? QString() : tag + number },
            { "busiIcon", category ? QStringLiteral("icon_data.png") : QString() },
            { "busiAlias", QStringLiteral("YW") + number },
            // Rows of different lengths, so the two catalogues lay out their pages differently.
            { "busiDesc", QString(i % 37, QChar(u'说')) },
            { "busiMoney", QString::number(i % 50) + QStringLiteral("元/月") },
            { "isLeaf", category ? 0 : 1 },
            { "parentId", category ? 0 : i % categoryCount + 1 },
        });
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

Contents contentsOf(const QString &dbFilePath)
{
    Contents contents;
    RawConnection db(dbFilePath, SQLITE_OPEN_READWRITE);
    if (!db.isOpen()) {
        qWarning("cannot open %s", qUtf8Printable(dbFilePath));
        return contents;
    }
    QStringList integrity, catalogue, favourites, hotList;
    if (!collect(db, "PRAGMA integrity_check", &integrity)
        || !collect(db,
            "select busi_id, parent_id, busi_name, busi_code, busi_icon, busi_alias, busi_desc, "
            "busi_money, is_leaf from busi_info order by _id",
            &catalogue)
        || !collect(db, "select _id, busi_code from busi_favorites order by _id", &favourites)
        || !collect(db, "select _id, busi_code from busi_top order by _id", &hotList))
        return contents;
    contents.integrity = integrity.join(u'\n');
    contents.catalogueRows = int(catalogue.size());
    contents.catalogue = digestOf(catalogue);
    contents.favourites = digestOf(favourites);
    contents.hotList = digestOf(hotList);
    return contents;
}

bool exec(const QString &dbFilePath, const QString &sql)
{
    RawConnection db(dbFilePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char *message = nullptr;
    const bool ok = db.isOpen()
        && sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        qWarning("%s", message ? message : "cannot open the file");
    sqlite3_free(message);
    return ok;
}

} // namespace CatalogueSnapshot
