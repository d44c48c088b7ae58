#include "OpenBackend.h"

#include "PostgresBackend.h"
#include "SqliteBackend.h"

std::unique_ptr<StoreBackend> openBackend(const StoreLocation &location, const StoreBackend::Filler &fillNew)
{
    if (!location.database.isEmpty()) {
        return std::make_unique<PostgresBackend>(location.database,
            location.connections > 0 ? location.connections : PostgresBackend::defaultConnections, fillNew);
    }
    return std::make_unique<SqliteBackend>(location.dataDir, fillNew);
}
