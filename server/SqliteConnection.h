#pragma once

#include "StoreConnection.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;
class SqliteConnection;
class SqliteWriter;

class SqliteStatement : public StoreStatement
{
public:
    SqliteStatement(SqliteConnection &connection, const char *sql);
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
    SqliteConnection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_writes = false;
};

// One connection to the service's database file. Given a writer, it reads in parallel with every
// other connection (WAL) and hands its writes to the writer; without one, it writes itself.
class SqliteConnection : public StoreConnection
{
public:
    SqliteConnection(const QString &path, SqliteWriter *writer);
    ~SqliteConnection() override;

    std::unique_ptr<StoreStatement> prepare(const char *sql) override;
    bool isUsable() override { return true; }
    void write(const Work &work) override;
    // Statements without parameters, such as the schema.
    void exec(const char *sql);

    sqlite3 *handle() const { return m_db; }
    // Its writes go to the writer, so it must not write by itself.
    bool readsOnly() const { return m_writer && !inTransaction(); }

protected:
    void beginWork() override;
    void commitWork() override;
    void rollbackWork() override;
    void control(const char *sql) override { exec(sql); }

private:
    sqlite3 *m_db = nullptr;
    SqliteWriter *m_writer;
};
