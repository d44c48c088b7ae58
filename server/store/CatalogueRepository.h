#pragma once

#include "StoreSession.h"

#include <QByteArray>
#include <QString>

// The catalogue and the hot list the service hands out, kept as imported: same entries,
// same member shapes, same order.
class CatalogueRepository
{
public:
    explicit CatalogueRepository(StoreSession &connection)
        : m_connection(connection)
    { }

    struct ImportCounts
    {
        qsizetype entries = 0;
        qsizetype hotEntries = 0;
    };

    // Replaces both lists with a document {"busiInfo":[...],"busiHotInfo":[...]}. Throws
    // std::invalid_argument, leaving the stored lists as they were, when the document or an
    // entry does not have the shape the client's catalogue store needs.
    ImportCounts import(const QByteArray &json);

    // The JSON array texts of the answers.
    QString catalogueJson();
    QString hotListJson();
    // A business (a leaf entry) with this code is in the catalogue.
    bool hasBusiness(const QString &busiCode);

private:
    QString joinedArray(const char *sql);

    StoreSession &m_connection;
};
