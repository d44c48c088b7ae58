#pragma once

#include "BusiInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The catalogue file the screens open (the live path of SqliteUtil), filled for one test.
// Call isolateDataFolder() in main() before the application exists, so the live path lies in
// a private folder of this test run.
class BrowseCatalogue
{
public:
    static void isolateDataFolder();
    static QString livePath();

    // A fresh file with the shipped schema holding these entries and hot-list codes.
    static bool install(const QJsonArray &entries, const QStringList &hotCodes);

    // Raw SQL on the live file, past the store; false on an SQLite error.
    static bool exec(const QString &sql);
    // busi_favorites' codes in row order.
    static QStringList favoriteCodes();

    // A small catalogue: categories 1 (favourites), 2 (hot list), 10, 20 and the empty 30;
    // businesses and sub-categories inserted out of busi_id order; both family-network names,
    // and codes that end in "QYW" on other names.
    static QJsonArray sampleEntries();
    // The hot list of the sample, with one code that is not in the catalogue.
    static QStringList sampleHotCodes();
    // The sample's entry under that code, as the store reads it.
    static BusiInfo sampleBusiness(const QString &code);

    // One entry as the service sends it.
    static QJsonObject entry(int id, int parentId, const QString &name, const QString &code, int isLeaf,
        const QString &alias = {}, const QString &money = {}, const QString &desc = {});
};
