#include "StoreSession.h"

#include <string>

namespace {

std::string savepoint(const char *what, int level)
{
    return std::string(what) + " nested_" + std::to_string(level);
}

} // namespace

std::int64_t StoreStatement::run()
{
    if (step())
        throw DatabaseError("statement returned a row where none was expected");
    return changes();
}

void StoreSession::write(const Work &work)
{
    StoreTransaction transaction(*this);
    work(*this);
    transaction.commit();
}

void StoreSession::begin()
{
    if (m_depth == 0)
        beginWork();
    else
        control(savepoint("SAVEPOINT", m_depth).c_str());
    ++m_depth;
}

void StoreSession::commit()
{
    if (m_depth == 0)
        throw DatabaseError("commit without a transaction");
    --m_depth;
    if (m_depth > 0) {
        control(savepoint("RELEASE", m_depth).c_str());
        return;
    }
    try {
        commitWork();
    } catch (...) {
        rollbackWork();
        throw;
    }
}

// An inner rollback undoes only its own part; the outer transaction goes on.
void StoreSession::rollback()
{
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        rollbackWork();
        return;
    }
    try {
        control(savepoint("ROLLBACK TO", m_depth).c_str());
        control(savepoint("RELEASE", m_depth).c_str());
    } catch (const DatabaseError &) {
        // The connection has failed; the outer transaction fails with it at its next step.
    }
}

StoreTransaction::StoreTransaction(StoreSession &connection)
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
    m_open = false;
    m_connection.commit();
}
