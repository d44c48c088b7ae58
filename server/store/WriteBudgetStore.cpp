#include "WriteBudgetStore.h"

const char *const WriteBudgetStore::tableSql = "CREATE TABLE IF NOT EXISTS write_budgets ("
                                               " subject TEXT PRIMARY KEY NOT NULL,"
                                               " window_start BIGINT NOT NULL,"
                                               " writes BIGINT NOT NULL)";

bool WriteBudgetStore::spend(
    const QString &subject, std::int64_t now, std::int64_t windowOver, std::int64_t limit)
{
    // One statement, so that two instances spending at once both count and neither passes the limit.
    return m_connection
               .prepare("INSERT INTO write_budgets (subject, window_start, writes) VALUES (?1, ?2, 1)"
                        " ON CONFLICT (subject) DO UPDATE SET"
                        " writes = CASE WHEN write_budgets.window_start <= ?3 THEN 1"
                        " ELSE write_budgets.writes + 1 END,"
                        " window_start = CASE WHEN write_budgets.window_start <= ?3 THEN ?2"
                        " ELSE write_budgets.window_start END"
                        " WHERE write_budgets.window_start <= ?3 OR write_budgets.writes < ?4")
               ->bind(1, subject)
               .bind(2, now)
               .bind(3, windowOver)
               .bind(4, limit)
               .run()
        == 1;
}

bool WriteBudgetStore::isSpent(const QString &subject, std::int64_t windowOver, std::int64_t limit)
{
    auto query
        = m_connection.prepare("SELECT writes FROM write_budgets WHERE subject = ?1 AND window_start > ?2");
    query->bind(1, subject).bind(2, windowOver);
    return query->step() && query->integer(0) >= limit;
}

void WriteBudgetStore::forgetOld(std::int64_t windowOver)
{
    m_connection.prepare("DELETE FROM write_budgets WHERE window_start <= ?1")->bind(1, windowOver).run();
}
