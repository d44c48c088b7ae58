#pragma once

#include "PasswordHasher.h"
#include "StoreSession.h"

#include <QString>

#include <optional>

// The agent's details as the platform shows them; a null text is a value never set.
struct AgentDetails
{
    QString opName;
    QString opStatus;
    QString opType;
    QString cityName;
    QString countyName;
    QString channelName;
    QString regTime;
};

struct BankAccount
{
    QString userName;
    QString bankName;
    QString bankAccount;
    QString regTime;
};

class AgentRepository
{
public:
    explicit AgentRepository(StoreSession &connection)
        : m_connection(connection)
    { }

    // 11 digits starting with 1.
    static bool isAgentPhone(const QString &phone);

    bool exists(const QString &phone);
    std::optional<PasswordHasher::Digest> passwordDigest(const QString &phone);
    // The most PBKDF2 iterations any stored password uses; 0 without agents.
    int largestWorkFactor();
    std::optional<AgentDetails> details(const QString &phone);
    std::optional<BankAccount> bankAccount(const QString &phone);

    // Creates the agent or updates it. Null texts in `changes` leave stored values alone; a new
    // agent gets regTime now unless one is given. A new agent needs a password digest.
    void save(const QString &phone, const AgentDetails &changes,
        const std::optional<PasswordHasher::Digest> &password);
    void saveBankAccount(const QString &phone, const BankAccount &account);

    static QString nowText();

private:
    StoreSession &m_connection;
};
