#pragma once

#include "StoreSession.h"

#include <QString>

#include <optional>

// What the service announces as newest: the client version, the catalogue stamp and the
// hot-list stamp, each with the texts the client shows about the update.
struct Publication
{
    enum class Kind { Client, Catalogue, HotList };

    QString version; // dotted numbers for the client, "yyyyMMddHHmm" for the data
    QString updateContent;
    QString releaseDate;
};

class PublicationRepository
{
public:
    explicit PublicationRepository(StoreSession &connection)
        : m_connection(connection)
    { }

    // The current local minute as "yyyyMMddHHmm", and a stamp's minute as the release date text.
    static QString currentStamp();
    static QString releaseDateOfStamp(const QString &stamp);
    static QString releaseDateNow();

    void publish(Publication::Kind kind, const Publication &publication);
    // The most recent publication of that kind.
    std::optional<Publication> latest(Publication::Kind kind);

private:
    StoreSession &m_connection;
};
