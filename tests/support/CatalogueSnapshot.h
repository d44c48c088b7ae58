#pragma once

#include <QByteArray>
#include <QString>

// Generated catalogues and a look at what a catalogue file holds on disk, read with SQLite
// directly so the store's own code is not the judge of its work.
namespace CatalogueSnapshot {

// A download's JSON list of `count` entries: 20 top-level categories and businesses under
// them. `tag` goes into every name and code, so two catalogues share no row.
QString catalogueJson(const QString &tag, int count);

struct Contents
{
    QString integrity; // PRAGMA integrity_check, rows joined
    int catalogueRows = -1;
    QByteArray catalogue; // digest of every busi_info row in _id order
    QByteArray favourites; // digest of busi_favorites
    QByteArray hotList; // digest of busi_top

    bool operator==(const Contents &other) const = default;
};

// Opens the file read-write, as the client does, so a journal left by a crash is rolled back
// first. catalogueRows stays -1 when the file cannot be read.
Contents contentsOf(const QString &dbFilePath);

// Runs SQL on the file, creating it when absent; false on any SQLite error.
bool exec(const QString &dbFilePath, const QString &sql);

} // namespace CatalogueSnapshot
