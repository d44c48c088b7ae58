#pragma once

#include "SqliteCheckpointer.h"
#include "SqliteSession.h"
#include "SqliteWriter.h"
#include "StoreBackend.h"

#include <QString>

// The service's own database file inside its data folder: creates the folder, the file and its
// schema on first use. Its connections read in parallel; their writes all go to one writer, and
// the write-ahead log is copied back into the file beside it.
class SqliteBackend : public StoreBackend
{
public:
    SqliteBackend(const QString &dataDir, const Filler &fillNew);

    static QString fileName() { return QStringLiteral("brisa-service.sqlite3"); }
    const QString &path() const { return m_path; }
    QString description() const override { return m_path; }

private:
    std::unique_ptr<StoreSession> connect();
    void keepPrivate() const;
    void createSchema(const Filler &fillNew);

    QString m_path;
    std::unique_ptr<SqliteCheckpointer> m_checkpointer;
    std::unique_ptr<SqliteWriter> m_writer;
};
