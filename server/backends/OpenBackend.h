#pragma once

#include "StoreBackend.h"

#include <QString>

#include <memory>

// Where the service keeps its state: an SQLite file in a data folder (the default, for one
// machine), or a PostgreSQL database that several instances share.
struct StoreLocation
{
    QString dataDir; // used when no database is named
    QString database; // a libpq connection string or postgresql:// URI
    int connections = 0; // the PostgreSQL pool; 0: the default
};

// The back-end the location names. Throws DatabaseError (StoreUnavailable when its server
// cannot be reached).
std::unique_ptr<StoreBackend> openBackend(
    const StoreLocation &location, const StoreBackend::Filler &fillNew = {});
