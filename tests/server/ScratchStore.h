#pragma once

#include "OpenBackend.h"
#include "PostgresProbe.h"
#include "ScratchDatabase.h"

#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A store of the test's own, of either kind the service keeps: an SQLite file in a fresh
// folder, or a fresh database in the cluster scripts/with-test-env starts. Every backend opened
// on it must be gone before the fixture is.
class ScratchStore
{
public:
    // The column "store" of a test table, a row for each kind.
    static void addKinds()
    {
        QTest::addColumn<QString>("store");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgresql";
    }

    // `kind` as addKinds() names it.
    explicit ScratchStore(const QString &kind)
    {
        if (kind == u"postgresql") {
            m_database = std::make_unique<ScratchDatabase>(PostgresProbe::sharedCluster());
            m_location.database = m_database->connectionString();
        } else {
            m_folder = std::make_unique<QTemporaryDir>();
            if (m_folder->isValid())
                m_location.dataDir = m_folder->path();
        }
    }

    // False when the folder or the database could not be made; errorText() says why.
    bool isReady() const { return !m_location.database.isEmpty() || !m_location.dataDir.isEmpty(); }
    QString errorText() const
    {
        return m_database ? m_database->errorText() : QStringLiteral("no scratch folder");
    }

    const StoreLocation &location() const { return m_location; }
    // A backend on the store, as an instance of the service opens it; several may be open at once.
    std::unique_ptr<StoreBackend> open() const { return openBackend(m_location); }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ScratchDatabase> m_database;
    StoreLocation m_location;
};
