#pragma once

#include "SqliteConnection.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

// The service's own database file inside its data folder: creates the folder, the file and
// its schema on first use, and hands out connections.
class ServiceDatabase
{
public:
    explicit ServiceDatabase(const QString &dataDir);

    static QString fileName() { return QStringLiteral("brisa-service.sqlite3"); }
    const QString &path() const { return m_path; }

    // A new connection; the schema is in place once the constructor has returned.
    std::unique_ptr<SqliteConnection> open() const;

private:
    void keepPrivate(const QString &dataDir) const;
    void createSchema();

    QString m_path;
};

// Request workers each borrow a connection for one request and give it back, so no
// connection is ever used by two threads at once.
class ConnectionPool
{
public:
    explicit ConnectionPool(const ServiceDatabase &database)
        : m_database(database)
    { }

    class Lease
    {
    public:
        Lease(ConnectionPool &pool, std::unique_ptr<SqliteConnection> connection)
            : m_pool(pool)
            , m_connection(std::move(connection))
        { }
        ~Lease() { m_pool.giveBack(std::move(m_connection)); }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        SqliteConnection &operator*() const { return *m_connection; }

    private:
        ConnectionPool &m_pool;
        std::unique_ptr<SqliteConnection> m_connection;
    };

    Lease borrow();

private:
    void giveBack(std::unique_ptr<SqliteConnection> connection);

    const ServiceDatabase &m_database;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SqliteConnection>> m_idle;
};
