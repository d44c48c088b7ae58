#include "CatalogueRepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

std::string entryError(const char *list, qsizetype index, const QString &member)
{
    return std::string(list) + "[" + std::to_string(index) + "]: member " + member.toStdString()
        + " is missing or has the wrong type";
}

void requireCatalogueEntry(const QJsonValue &value, qsizetype index)
{
    if (!value.isObject())
        throw std::invalid_argument("busiInfo[" + std::to_string(index) + "] is not an object");
    const QJsonObject entry = value.toObject();
    static const char *const integers[] = { "id", "isLeaf", "parentId" };
    static const char *const texts[]
        = { "busiName", "busiCode", "busiIcon", "busiAlias", "busiDesc", "busiMoney" };
    for (const char *name : integers) {
        const QJsonValue member = entry.value(QLatin1String(name));
        if (!member.isDouble() || member.toDouble() != double(member.toInteger()))
            throw std::invalid_argument(entryError("busiInfo", index, QLatin1String(name)));
    }
    for (const char *name : texts) {
        if (!entry.value(QLatin1String(name)).isString())
            throw std::invalid_argument(entryError("busiInfo", index, QLatin1String(name)));
    }
}

void requireHotEntry(const QJsonValue &value, qsizetype index)
{
    if (!value.isObject() || !value.toObject().value(QLatin1String("busiCode")).isString())
        throw std::invalid_argument(entryError("busiHotInfo", index, QStringLiteral("busiCode")));
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

CatalogueRepository::ImportCounts CatalogueRepository::import(const QByteArray &json)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::invalid_argument("not JSON: " + error.errorString().toStdString());
    const QJsonObject root = document.object();
    if (!document.isObject() || !root.value(QLatin1String("busiInfo")).isArray()
        || !root.value(QLatin1String("busiHotInfo")).isArray())
        throw std::invalid_argument("expected an object with the arrays busiInfo and busiHotInfo");
    const QJsonArray entries = root.value(QLatin1String("busiInfo")).toArray();
    const QJsonArray hotEntries = root.value(QLatin1String("busiHotInfo")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i)
        requireCatalogueEntry(entries.at(i), i);
    for (qsizetype i = 0; i < hotEntries.size(); ++i)
        requireHotEntry(hotEntries.at(i), i);

    m_connection.write([&](StoreSession &db) {
        db.prepare("DELETE FROM busi_info")->run();
        db.prepare("DELETE FROM busi_hot")->run();
        auto insertEntry = db.prepare(
            "INSERT INTO busi_info (position, busi_code, is_leaf, entry_json) VALUES (?1, ?2, ?3, ?4)");
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QJsonObject entry = entries.at(i).toObject();
            insertEntry->bind(1, std::int64_t(i))
                .bind(2, entry.value(QLatin1String("busiCode")).toString())
                .bind(3, entry.value(QLatin1String("isLeaf")).toInteger())
                .bind(4, compact(entry));
            insertEntry->run();
            insertEntry->reset();
        }
        auto insertHot = db.prepare("INSERT INTO busi_hot (position, entry_json) VALUES (?1, ?2)");
        for (qsizetype i = 0; i < hotEntries.size(); ++i) {
            insertHot->bind(1, std::int64_t(i)).bind(2, compact(hotEntries.at(i).toObject()));
            insertHot->run();
            insertHot->reset();
        }
    });
    return { entries.size(), hotEntries.size() };
}

QString CatalogueRepository::joinedArray(const char *sql)
{
    auto query = m_connection.prepare(sql);
    QString json = QStringLiteral("[");
    bool first = true;
    while (query->step()) {
        if (!first)
            json += u',';
        json += query->text(0);
        first = false;
    }
    return json + u']';
}

QString CatalogueRepository::catalogueJson()
{
    return joinedArray("SELECT entry_json FROM busi_info ORDER BY position");
}

QString CatalogueRepository::hotListJson()
{
    return joinedArray("SELECT entry_json FROM busi_hot ORDER BY position");
}

bool CatalogueRepository::hasBusiness(const QString &busiCode)
{
    auto query = m_connection.prepare("SELECT 1 FROM busi_info WHERE busi_code = ?1 AND is_leaf = 1 LIMIT 1");
    query->bind(1, busiCode);
    return query->step();
}
