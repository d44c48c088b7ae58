#include "RecommendationRepository.h"

#include "AgentRepository.h"
#include "CatalogueRepository.h"

#include "TextForms.h"

#include <QDateTime>

bool RecommendationRepository::isMonth(const QString &text)
{
    return TextForms::isMonth(text);
}

QString RecommendationRepository::currentMonth()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMM"));
}

bool RecommendationRepository::record(
    const QString &agentPhone, const QString &month, const Recommendation &r)
{
    const bool succeeded = r.isFamilyNetwork() ? RecommendationParser::isOrderableFamilyKind(r.familyKind)
                                               : CatalogueRepository(m_connection).hasBusiness(r.busiCode);
    const QString receivedAt = AgentRepository::nowText();
    // One statement, one row: stored exactly once however many instances share the store.
    m_connection.write([&](StoreSession &db) {
        auto insert = db.prepare("INSERT INTO recommendations (phone, month, customer_number, sub_number,"
                                 " busi_code, family_kind, succeeded, received_at)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert->bind(1, agentPhone).bind(2, month).bind(3, r.customerNumber).bindOptional(4, r.subNumber);
        insert->bindOptional(5, r.busiCode);
        if (r.isFamilyNetwork())
            insert->bind(6, std::int64_t(r.familyKind));
        else
            insert->bindNull(6);
        insert->bind(7, std::int64_t(succeeded ? 1 : 0)).bind(8, receivedAt).run();
    });
    return succeeded;
}

QList<MonthlyRecommendations> RecommendationRepository::monthly(
    const QString &agentPhone, const QString &startMonth, const QString &endMonth)
{
    auto query
        = m_connection.prepare("SELECT month, count(*), sum(succeeded) FROM recommendations"
                               " WHERE phone = ?1 AND month BETWEEN ?2 AND ?3 GROUP BY month ORDER BY month");
    query->bind(1, agentPhone).bind(2, startMonth).bind(3, endMonth);
    QList<MonthlyRecommendations> months;
    while (query->step())
        months.append({ query->text(0), query->integer(1), query->integer(2) });
    return months;
}

QList<StoredRecommendation> RecommendationRepository::all(const QString &agentPhone)
{
    auto query
        = m_connection.prepare("SELECT month, customer_number, sub_number, busi_code, family_kind, succeeded,"
                               " received_at FROM recommendations WHERE phone = ?1 ORDER BY month, id");
    query->bind(1, agentPhone);
    QList<StoredRecommendation> records;
    while (query->step()) {
        StoredRecommendation stored;
        stored.month = query->text(0);
        stored.recommendation.customerNumber = query->text(1);
        stored.recommendation.subNumber = query->text(2);
        stored.recommendation.busiCode = query->text(3);
        stored.recommendation.familyKind = int(query->integer(4));
        stored.succeeded = query->integer(5) != 0;
        stored.receivedAt = query->text(6);
        records.append(stored);
    }
    return records;
}
