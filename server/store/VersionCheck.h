#pragma once

#include "PublicationRepository.h"

#include <QString>

#include <optional>

// Decides what a client has to hear about: a newer client first, then a newer catalogue,
// then a newer hot list; one answer names one update only.
class VersionCheck
{
public:
    enum Status { NothingNewer = 0, NewerClient = 1, NewerCatalogue = 2, NewerHotList = 3 };

    struct Outcome
    {
        Status status = NothingNewer;
        std::optional<Publication> update; // present unless NothingNewer
    };

    static Outcome decide(const QString &clientVersion, const QString &dataVersion,
        const std::optional<Publication> &client, const std::optional<Publication> &catalogue,
        const std::optional<Publication> &hotList);

    // Dotted decimal numbers compared piece by piece, a missing piece counting as 0; a text
    // that is not dotted numbers counts as version 0. Negative, zero or positive like strcmp.
    static int compareVersions(const QString &a, const QString &b);
    static bool isVersion(const QString &text);
    // A "yyyyMMddHHmm" stamp as a number; any other text is 0.
    static qint64 stampValue(const QString &text);
    // Twelve digits naming a real minute.
    static bool isStamp(const QString &text);
};
