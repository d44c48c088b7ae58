#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The rows of a recommendation records answer.
namespace RecommendRecords {

struct Row
{
    // The element's month text, the row's title.
    QString months;
    // "总推荐…笔,成功推荐…笔,失败推荐…笔".
    QString summary;
};

// The summary line of three counts, each shown as the answer wrote it.
QString summaryLine(const QString &total, const QString &succeeded, const QString &failed);

// The objects of a JSON list, in order: the months of the answer, for the table and the chart
// alike. An element that is no object is left out; empty when the text is no JSON list at all.
QList<QJsonObject> monthsOf(const std::optional<QString> &decrypted);

// One row per object of a JSON list, in order; a missing or null value shows empty and an
// element that is no object gives no row. Empty when the text is no JSON list at all.
QList<Row> rowsOf(const std::optional<QString> &decrypted);

} // namespace RecommendRecords
