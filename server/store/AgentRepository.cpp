#include "AgentRepository.h"

#include "TextForms.h"

#include <QDateTime>

#include <stdexcept>

bool AgentRepository::isAgentPhone(const QString &phone)
{
    return TextForms::isMobileNumber(phone);
}

QString AgentRepository::nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool AgentRepository::exists(const QString &phone)
{
    auto query = m_connection.prepare("SELECT 1 FROM agents WHERE phone = ?1");
    query->bind(1, phone);
    return query->step();
}

std::optional<PasswordHasher::Digest> AgentRepository::passwordDigest(const QString &phone)
{
    auto query
        = m_connection.prepare("SELECT pwd_salt, pwd_hash, pwd_iterations FROM agents WHERE phone = ?1");
    query->bind(1, phone);
    if (!query->step())
        return std::nullopt;
    return PasswordHasher::Digest { query->blob(0), query->blob(1), int(query->integer(2)) };
}

int AgentRepository::largestWorkFactor()
{
    auto query = m_connection.prepare("SELECT coalesce(max(pwd_iterations), 0) FROM agents");
    query->step();
    return int(query->integer(0));
}

std::optional<AgentDetails> AgentRepository::details(const QString &phone)
{
    auto query
        = m_connection.prepare("SELECT op_name, op_status, op_type, city_name, county_name, channel_name,"
                               " reg_time FROM agents WHERE phone = ?1");
    query->bind(1, phone);
    if (!query->step())
        return std::nullopt;
    return AgentDetails { query->text(0), query->text(1), query->text(2), query->text(3), query->text(4),
        query->text(5), query->text(6) };
}

std::optional<BankAccount> AgentRepository::bankAccount(const QString &phone)
{
    auto query = m_connection.prepare(
        "SELECT user_name, bank_name, bank_account, reg_time FROM bank_accounts WHERE phone = ?1");
    query->bind(1, phone);
    if (!query->step())
        return std::nullopt;
    return BankAccount { query->text(0), query->text(1), query->text(2), query->text(3) };
}

void AgentRepository::save(
    const QString &phone, const AgentDetails &changes, const std::optional<PasswordHasher::Digest> &password)
{
    m_connection.write([&](StoreSession &db) {
        // Inserted unless it is there already, so that two registrations at once, even through two
        // instances, make one agent and the later one updates it.
        const bool inserted = password
            && db.prepare("INSERT INTO agents (phone, pwd_salt, pwd_hash, pwd_iterations, reg_time)"
                          " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (phone) DO NOTHING")
                    ->bind(1, phone)
                    .bind(2, password->salt)
                    .bind(3, password->hash)
                    .bind(4, std::int64_t(password->iterations))
                    .bind(5, changes.regTime.isNull() ? nowText() : changes.regTime)
                    .run()
                == 1;
        if (!inserted && !password && !AgentRepository(db).exists(phone))
            throw std::invalid_argument("a new agent needs a password");
        if (!inserted && password) {
            db.prepare("UPDATE agents SET pwd_salt = ?2, pwd_hash = ?3, pwd_iterations = ?4 WHERE phone = ?1")
                ->bind(1, phone)
                .bind(2, password->salt)
                .bind(3, password->hash)
                .bind(4, std::int64_t(password->iterations))
                .run();
            // A new password ends every session opened with the old one.
            db.prepare("DELETE FROM login_tokens WHERE phone = ?1")->bind(1, phone).run();
        }
        db.prepare("UPDATE agents SET op_name = coalesce(?2, op_name), op_status = coalesce(?3, op_status),"
                   " op_type = coalesce(?4, op_type), city_name = coalesce(?5, city_name),"
                   " county_name = coalesce(?6, county_name), channel_name = coalesce(?7, channel_name),"
                   " reg_time = coalesce(?8, reg_time) WHERE phone = ?1")
            ->bind(1, phone)
            .bindOptional(2, changes.opName)
            .bindOptional(3, changes.opStatus)
            .bindOptional(4, changes.opType)
            .bindOptional(5, changes.cityName)
            .bindOptional(6, changes.countyName)
            .bindOptional(7, changes.channelName)
            .bindOptional(8, changes.regTime)
            .run();
    });
}

void AgentRepository::saveBankAccount(const QString &phone, const BankAccount &account)
{
    m_connection.write([&](StoreSession &db) {
        db.prepare(
              "INSERT INTO bank_accounts (phone, user_name, bank_name, bank_account, reg_time)"
              " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (phone) DO UPDATE SET user_name = excluded.user_name,"
              " bank_name = excluded.bank_name, bank_account = excluded.bank_account,"
              " reg_time = excluded.reg_time")
            ->bind(1, phone)
            .bind(2, account.userName)
            .bind(3, account.bankName)
            .bind(4, account.bankAccount)
            .bind(5, account.regTime.isNull() ? nowText() : account.regTime)
            .run();
    });
}
