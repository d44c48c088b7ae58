#include "TableReplacement.h"

#include "CatalogueLog.h"
#include "SqliteHandles.h"

namespace {

// A favourite being written at the same moment is over in milliseconds.
constexpr int writerWaitMs = 2000;

void logError(const QString &message)
{
    qCWarning(lcCatalogue, "[ERROR] %s", qUtf8Printable(message));
}

bool rollBack(CatalogueConnection &db)
{
    if (db.exec("ROLLBACK"))
        qCDebug(lcCatalogue, "回滚事务成功");
    return false;
}

} // namespace

bool replaceTable(const QString &dbFilePath, const std::optional<QJsonArray> &list, const RowWriter &writer)
{
    if (!list)
        return false;
    CatalogueConnection db(dbFilePath);
    db.prepareForReplacement(writerWaitMs);
    if (!db.isOpen() || !db.exec("BEGIN"))
        return false;

    QString error;
    // A partial replacement would report success for a table that does not hold the list, so
    // every failure from here on undoes the whole transaction.
    if (!db.exec(writer.deleteStatement(), &error)) {
        logError(error);
        return rollBack(db);
    }
    writer.beforeRows(list->size());
    PreparedStatement insert(db, writer.insertStatement());
    if (!insert.isPrepared()) {
        logError(db.errorMessage());
        return rollBack(db);
    }
    for (qsizetype index = 0; index < list->size(); ++index) {
        const QJsonValue element = list->at(index);
        if (!element.isObject() || !writer.bind(insert, element.toObject()))
            return rollBack(db);
        if (!insert.stepDone()) {
            logError(db.errorMessage());
            insert.clear();
            return rollBack(db);
        }
        writer.afterInsert(index);
        insert.clear();
    }
    if (!db.exec("COMMIT", &error)) {
        // The open transaction is rolled back when the connection closes.
        logError(error);
        return false;
    }
    qCDebug(lcCatalogue, "提交事务成功");
    db.checkpoint();
    return true;
}
