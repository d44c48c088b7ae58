#pragma once

#include "RecommendationParser.h"
#include "StoreSession.h"

#include <QList>
#include <QString>

struct MonthlyRecommendations
{
    QString month; // yyyyMM
    std::int64_t total = 0;
    std::int64_t succeeded = 0;
};

struct StoredRecommendation
{
    QString month;
    Recommendation recommendation;
    bool succeeded = false;
    QString receivedAt;
};

class RecommendationRepository
{
public:
    explicit RecommendationRepository(StoreSession &connection)
        : m_connection(connection)
    { }

    // yyyyMM with a month from 01 to 12.
    static bool isMonth(const QString &text);
    static QString currentMonth();

    // Stores a recommendation with its outcome and gives the outcome: an ordinary business
    // succeeds when the catalogue has a business with its code, a family network when its
    // kind can be ordered.
    bool record(const QString &agentPhone, const QString &month, const Recommendation &recommendation);
    // Months of the closed range [startMonth, endMonth] that have records, ascending.
    QList<MonthlyRecommendations> monthly(
        const QString &agentPhone, const QString &startMonth, const QString &endMonth);
    QList<StoredRecommendation> all(const QString &agentPhone);

private:
    StoreSession &m_connection;
};
