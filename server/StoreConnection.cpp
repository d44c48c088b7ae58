#include "StoreConnection.h"

std::int64_t StoreStatement::run()
{
    if (step())
        throw DatabaseError("statement returned a row where none was expected");
    return changes();
}

void StoreConnection::begin()
{
    if (m_depth == 0) {
        m_rolledBack = false;
        beginWork();
    }
    ++m_depth;
}

void StoreConnection::commit()
{
    if (m_depth == 0)
        throw DatabaseError("commit without a transaction");
    if (--m_depth > 0)
        return;
    if (m_rolledBack)
        throw DatabaseError("the transaction was rolled back inside");
    try {
        commitWork();
    } catch (...) {
        rollbackWork();
        throw;
    }
}

// An inner rollback ends the whole transaction: what the outer scopes did is gone with it, and
// their commit fails instead of storing half of it.
void StoreConnection::rollback()
{
    if (m_depth == 0)
        return;
    --m_depth;
    if (!m_rolledBack) {
        m_rolledBack = true;
        rollbackWork();
    }
}

StoreTransaction::StoreTransaction(StoreConnection &connection)
    : m_connection(connection)
{
    m_connection.begin();
}

StoreTransaction::~StoreTransaction()
{
    if (m_open)
        m_connection.rollback();
}

void StoreTransaction::commit()
{
    // Cleared before committing: a failed commit has already lowered the depth, and a rollback
    // from the destructor would hit the enclosing level.
    m_open = false;
    m_connection.commit();
}
