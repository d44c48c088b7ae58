#pragma once

#include "StoreConnection.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;
class SqliteConnection;
class WriterQueue;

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
    bool stepOnce();

    SqliteConnection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_writes = false;
};

// One connection to the service's database file. Reads run on it in parallel with every other
// connection (WAL); writes, and every transaction, first take their turn in the writer queue
// the connections of one process share, so they never meet SQLite's lock inside the process.
class SqliteConnection : public StoreConnection
{
public:
    // `writers` may be null for a connection that is the process's only one.
    SqliteConnection(const QString &path, WriterQueue *writers);
    ~SqliteConnection() override;

    std::unique_ptr<StoreStatement> prepare(const char *sql) override;
    bool isUsable() override { return true; }
    // Statements without parameters, such as the schema; outside the writer queue.
    void exec(const char *sql);

    sqlite3 *handle() const { return m_db; }
    // The queue is held for this connection's transaction.
    bool holdsWriter() const { return m_holdsWriter; }
    void enterWriters();
    void leaveWriters();

protected:
    void beginWork() override;
    void commitWork() override;
    void rollbackWork() override;

private:
    sqlite3 *m_db = nullptr;
    WriterQueue *m_writers;
    bool m_holdsWriter = false;
};
