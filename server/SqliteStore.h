#pragma once

#include "ServiceStore.h"
#include "SqliteConnection.h"
#include "WriterQueue.h"

#include <QString>

// The service's own database file inside its data folder: creates the folder, the file and its
// schema on first use. Its connections read in parallel and write one at a time, in turn.
class SqliteStore : public ServiceStore
{
public:
    SqliteStore(const QString &dataDir, const Filler &fillNew);

    static QString fileName() { return QStringLiteral("brisa-service.sqlite3"); }
    const QString &path() const { return m_path; }
    QString description() const override { return m_path; }

private:
    std::unique_ptr<StoreConnection> connect();
    void keepPrivate(const QString &dataDir) const;
    void createSchema(const Filler &fillNew);

    QString m_path;
    WriterQueue m_writers;
};
