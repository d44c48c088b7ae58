#include "LoginFailureStore.h"

const char *const LoginFailureStore::tableSql = "CREATE TABLE IF NOT EXISTS login_failures ("
                                                " subject TEXT PRIMARY KEY NOT NULL,"
                                                " failures BIGINT NOT NULL,"
                                                " last_failure BIGINT NOT NULL,"
                                                " blocked_until BIGINT NOT NULL);"
                                                "CREATE TABLE IF NOT EXISTS login_known ("
                                                " subject TEXT PRIMARY KEY NOT NULL,"
                                                " last_login BIGINT NOT NULL)";

LoginFailureStore::Reading LoginFailureStore::read(const std::array<QString, 3> &subjects, std::int64_t since)
{
    auto query = m_connection.prepare(
        "SELECT subject, failures, last_failure, blocked_until, 0 FROM login_failures"
        " WHERE subject IN (?1, ?2, ?3)"
        " UNION ALL SELECT subject, 0, last_login, 0, 1 FROM login_known WHERE subject = ?1");
    for (int i = 0; i < int(subjects.size()); ++i)
        query->bind(i + 1, subjects.at(std::size_t(i)));
    Reading reading;
    for (const QString &subject : subjects)
        reading.records.insert(subject, Record {});
    while (query->step()) {
        if (query->integer(4) == 1) {
            reading.lastLogin = query->integer(2);
            continue;
        }
        Record &record = reading.records[query->text(0)];
        record.failures = query->integer(2) < since ? 0 : query->integer(1);
        record.blockedUntil = query->integer(3);
    }
    return reading;
}

void LoginFailureStore::rememberLogin(const QString &subject, std::int64_t now)
{
    m_connection
        .prepare("INSERT INTO login_known (subject, last_login) VALUES (?1, ?2)"
                 " ON CONFLICT (subject) DO UPDATE SET last_login = ?2")
        ->bind(1, subject)
        .bind(2, now)
        .run();
}

std::int64_t LoginFailureStore::addFailure(const QString &subject, std::int64_t now, std::int64_t since)
{
    // One statement, so that two instances adding at once both count.
    m_connection
        .prepare("INSERT INTO login_failures (subject, failures, last_failure, blocked_until)"
                 " VALUES (?1, 1, ?2, 0) ON CONFLICT (subject) DO UPDATE SET failures = CASE WHEN"
                 " login_failures.last_failure < ?3 THEN 1 ELSE login_failures.failures + 1 END,"
                 " last_failure = ?2")
        ->bind(1, subject)
        .bind(2, now)
        .bind(3, since)
        .run();
    auto query = m_connection.prepare("SELECT failures FROM login_failures WHERE subject = ?1");
    query->bind(1, subject);
    return query->step() ? query->integer(0) : 0;
}

void LoginFailureStore::holdUntil(const QString &subject, std::int64_t until)
{
    m_connection
        .prepare("UPDATE login_failures SET blocked_until = ?2 WHERE subject = ?1 AND blocked_until < ?2")
        ->bind(1, subject)
        .bind(2, until)
        .run();
}

void LoginFailureStore::setHold(const QString &subject, std::int64_t until)
{
    m_connection.prepare("UPDATE login_failures SET blocked_until = ?2 WHERE subject = ?1")
        ->bind(1, subject)
        .bind(2, until)
        .run();
}

bool LoginFailureStore::claim(const QString &subject, std::int64_t now, std::int64_t until)
{
    return m_connection
               .prepare(
                   "UPDATE login_failures SET blocked_until = ?3 WHERE subject = ?1 AND blocked_until <= ?2")
               ->bind(1, subject)
               .bind(2, now)
               .bind(3, until)
               .run()
        == 1;
}

void LoginFailureStore::forget(const QString &subject)
{
    m_connection.prepare("DELETE FROM login_failures WHERE subject = ?1")->bind(1, subject).run();
}

void LoginFailureStore::forgetOld(std::int64_t since, std::int64_t now)
{
    m_connection.prepare("DELETE FROM login_failures WHERE last_failure < ?1 AND blocked_until <= ?2")
        ->bind(1, since)
        .bind(2, now)
        .run();
    m_connection.prepare("DELETE FROM login_known WHERE last_login < ?1")->bind(1, now - knownFor).run();
}
