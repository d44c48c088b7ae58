#pragma once

#include "StoreSession.h"

#include <QString>

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class SqliteSession;
class SqliteWriter;

// A statement lent from its connection's cache: reset and given back when it goes.
class SqliteStatement : public StoreStatement
{
public:
    SqliteStatement(SqliteSession &connection, std::string sql, sqlite3_stmt *statement);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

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
    SqliteSession &m_connection;
    std::string m_sql;
    sqlite3_stmt *m_stmt;
    bool m_writes;
};

// One connection to the service's database file. Given a writer, it reads in parallel with every
// other connection (WAL) and hands its writes to the writer; without one, it writes itself.
class SqliteSession : public StoreSession
{
public:
    SqliteSession(const QString &path, SqliteWriter *writer);
    ~SqliteSession() override;

    std::unique_ptr<StoreStatement> prepare(const char *sql) override;
    bool isUsable() override { return true; }
    void write(const Work &work) override;
    // Statements without parameters, such as the schema.
    void exec(const char *sql);

    sqlite3 *handle() const { return m_db; }
    // Its writes go to the writer, so it must not write by itself.
    bool readsOnly() const { return m_writer && !inTransaction(); }
    // Takes back a statement prepare() lent, for the next use of the same text.
    void giveBack(std::string sql, sqlite3_stmt *statement);

protected:
    void beginWork() override;
    void commitWork() override;
    void rollbackWork() override;
    void control(const char *sql) override;

private:
    sqlite3 *m_db = nullptr;
    SqliteWriter *m_writer;
    // Statements are parsed once per connection: idle ones by their text.
    std::unordered_multimap<std::string, sqlite3_stmt *> m_idle;
};
