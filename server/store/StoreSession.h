#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

// Any failure of the service's store; requests that hit one answer with a server fault.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The store could not be reached at all (its server down, the connection lost). Nothing of the
// request that met it is known to have been stored, and the next request tries again.
class StoreUnavailable : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// One statement with bound parameters. Parameters are written ?1, ?2, ... in the statement text
// and numbered from 1; the same text runs on every kind of store.
class StoreStatement
{
public:
    virtual ~StoreStatement() = default;

    virtual StoreStatement &bind(int index, const QString &text) = 0;
    virtual StoreStatement &bind(int index, const QByteArray &blob) = 0;
    virtual StoreStatement &bind(int index, std::int64_t number) = 0;
    virtual StoreStatement &bindNull(int index) = 0;
    StoreStatement &bindOptional(int index, const QString &textOrNull)
    {
        return textOrNull.isNull() ? bindNull(index) : bind(index, textOrNull);
    }

    // True while a row is available; false when done.
    virtual bool step() = 0;
    // Steps once, expecting no row; gives how many rows the statement changed.
    std::int64_t run();
    // Ready to run again with new bindings.
    virtual void reset() = 0;

    virtual bool isNull(int column) const = 0;
    // A null text for NULL.
    virtual QString text(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;
    // 0 for NULL.
    virtual std::int64_t integer(int column) const = 0;

protected:
    // Rows changed by the last run of a statement that writes.
    virtual std::int64_t changes() const = 0;
};

// One connection to the store, used by one thread at a time. Every change goes through write(),
// which runs it as one transaction; transactions nest (as savepoints), so a step that needs one
// works inside a larger one and fails alone.
class StoreSession
{
public:
    using Work = std::function<void(StoreSession &)>;

    virtual ~StoreSession() = default;
    StoreSession() = default;
    StoreSession(const StoreSession &) = delete;
    StoreSession &operator=(const StoreSession &) = delete;

    virtual std::unique_ptr<StoreStatement> prepare(const char *sql) = 0;
    // False once the connection is known to be unusable; the pool then drops it.
    virtual bool isUsable() = 0;

    // Runs `work` on the connection it is given, as one transaction, and returns once that is
    // committed. Throws what the work threw, or why the commit failed; nothing of the work is
    // stored then, unless the store was lost while committing (StoreUnavailable), when nobody can
    // tell. Where the work runs is the store's to choose: here, or where the store writes.
    virtual void write(const Work &work);

    void begin();
    void commit();
    // Never throws.
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

protected:
    virtual void beginWork() = 0;
    virtual void commitWork() = 0;
    // Never throws.
    virtual void rollbackWork() = 0;
    // Transaction control without parameters (savepoints).
    virtual void control(const char *sql) = 0;

private:
    int m_depth = 0;
};

// A transaction for one scope: rolled back unless commit() was called.
class StoreTransaction
{
public:
    explicit StoreTransaction(StoreSession &connection);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction &) = delete;
    StoreTransaction &operator=(const StoreTransaction &) = delete;
    void commit();

private:
    StoreSession &m_connection;
    bool m_open = true;
};
