/*
 * Turns the decrypted answer into table rows in two steps: monthsOf picks the objects out of the
 * JSON list, and rowsOf makes a title and a summary line from each.
 */
#include "RecommendRecords.h"

#include "AnswerText.h"
#include "ServiceAnswers.h"

namespace RecommendRecords {

QString summaryLine(const QString &total, const QString &succeeded, const QString &failed)
{
    // The three texts go into one arg call, which fills the places in a single pass, so a "%1"
    // inside a value is not replaced in turn.
    return QStringLiteral("总推荐%1笔,成功推荐%2笔,失败推荐%3笔").arg(total, succeeded, failed);
}

QList<QJsonObject> monthsOf(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonArray> list = ServiceOperations::arrayOf(decrypted);
    if (!list)
        return {};
    QList<QJsonObject> months;
    for (const QJsonValue element : *list) {
        if (element.isObject())
            months.append(element.toObject());
    }
    return months;
}

QList<Row> rowsOf(const std::optional<QString> &decrypted)
{
    QList<Row> rows;
    for (const QJsonObject &month : monthsOf(decrypted)) {
        rows.append({ AnswerText::displayText(month.value(u"months")),
            summaryLine(AnswerText::displayText(month.value(u"totalRecommend")),
                AnswerText::displayText(month.value(u"succRecommend")),
                AnswerText::displayText(month.value(u"failRecommend"))) });
    }
    return rows;
}

} // namespace RecommendRecords
