#pragma once

#include "StoreSession.h"

#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;
class PostgresSession;

class PostgresStatement : public StoreStatement
{
public:
    PostgresStatement(PostgresSession &connection, std::string name, int parameters);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement &) = delete;
    PostgresStatement &operator=(const PostgresStatement &) = delete;

    StoreStatement &bind(int index, const QString &text) override;
    StoreStatement &bind(int index, const QByteArray &blob) override;
    StoreStatement &bind(int index, std::int64_t number) override;
    StoreStatement &bindNull(int index) override;
    bool step() override;
    void reset() override;
    bool isNull(int column) const override;
    QString text(int column) const override;
    QByteArray blob(int column) const override;
    std::int64_t integer(int column) const override;

protected:
    std::int64_t changes() const override;

private:
    struct Parameter
    {
        QByteArray value;
        bool null = true;
        bool binary = false;
    };
    Parameter &parameter(int index);
    const char *value(int column) const;

    PostgresSession &m_connection;
    std::string m_name;
    std::vector<Parameter> m_parameters;
    pg_result *m_result = nullptr;
    int m_row = -1;
};

// One connection to a PostgreSQL database through libpq. Statements are prepared once per
// connection and run with their parameters sent apart from the text, in the text format but for
// byte strings. Results come back as text.
class PostgresSession : public StoreSession
{
public:
    // Throws StoreUnavailable when the server cannot be reached.
    explicit PostgresSession(const QString &connectionString);
    ~PostgresSession() override;

    std::unique_ptr<StoreStatement> prepare(const char *sql) override;
    bool isUsable() override;
    // Statements without parameters, several in one text (the schema).
    void exec(const char *sql);

    pg_conn *handle() const { return m_conn; }
    // Turns a failed call into the exception it means: StoreUnavailable when the connection
    // has gone, DatabaseError otherwise. Takes the result.
    [[noreturn]] void fail(const char *what, pg_result *result = nullptr) const;

    // The connection string's parts that say where the database is, never its password.
    static QString describe(const QString &connectionString);
    // Statement text with ?N parameters, as PostgreSQL writes them ($N).
    static std::string dollarParameters(const char *sql);

protected:
    void beginWork() override;
    void commitWork() override;
    void rollbackWork() override;
    void control(const char *sql) override { exec(sql); }

private:
    pg_conn *m_conn = nullptr;
    bool m_lost = false; // the server ended the session
    struct Prepared
    {
        std::string name;
        int parameters = 0;
    };
    std::unordered_map<std::string, Prepared> m_prepared; // by statement text
};
