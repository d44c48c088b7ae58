#pragma once

#include "ServiceDatabase.h"
#include "ServiceSettings.h"

#include <QString>

// Fills a data folder that has no service database yet with what a developer needs to try the
// client at once: the shipped catalogue, its versions, and one demo agent with bank details
// and a few months of recommendations, all described by the embedded demo data file.
class DemoSeeder
{
public:
    // True when the folder holds no service database (whatever else it holds, such as a log
    // written there first), or does not exist.
    static bool needsSeeding(const QString &dataDir);

    // Throws std::exception on a broken demo data file or a database failure.
    static void seed(const ServiceDatabase &database, const ServiceSettings &settings);

    static QString demoDataResource() { return QStringLiteral(":/brisa-service/demo-data.json"); }
    static QString catalogueResource() { return QStringLiteral(":/brisa-service/catalogue.json"); }
    static QByteArray readResource(const QString &path);

    struct DemoLogin
    {
        QString phone;
        QString password;
    };
    // The demo agent's login, for the help text.
    static DemoLogin demoLogin();
};
