/*
 * Picks the kind of store: a named database wins and dataDir is then ignored; a connection count
 * of 0 or below means the default.
 */
#include "ServiceStore.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

std::unique_ptr<ServiceStore> ServiceStore::open(const StoreLocation &location, const Filler &fillNew)
{
    if (!location.database.isEmpty()) {
        return std::make_unique<PostgresStore>(location.database,
            location.connections > 0 ? location.connections : PostgresStore::defaultConnections, fillNew);
    }
    return std::make_unique<SqliteStore>(location.dataDir, fillNew);
}
