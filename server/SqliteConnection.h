#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// Any failure of the service's database; requests that hit one answer with a server fault.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Parameters are numbered from 1, as SQLite does.
    SqliteStatement &bind(int index, const QString &text);
    SqliteStatement &bind(int index, const QByteArray &blob);
    SqliteStatement &bind(int index, std::int64_t number);
    SqliteStatement &bindNull(int index);
    SqliteStatement &bindOptional(int index, const QString &textOrNull);

    // True while a row is available; false when done.
    bool step();
    void run(); // steps once, expecting no row
    void reset(); // ready to run again with new bindings

    bool isNull(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// One connection to the service's database file; not shared between threads.
class SqliteConnection
{
public:
    explicit SqliteConnection(const QString &path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    void exec(const char *sql);
    SqliteStatement prepare(const char *sql) { return SqliteStatement(m_db, sql); }
    std::int64_t changes() const;

private:
    sqlite3 *m_db = nullptr;
};

// BEGIN IMMEDIATE on construction; rolls back unless commit() was called.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;
    void commit();

private:
    SqliteConnection &m_connection;
    bool m_open = true;
};
