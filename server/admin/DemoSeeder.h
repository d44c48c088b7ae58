#pragma once

#include "ServiceSettings.h"
#include "StoreSession.h"

#include <QString>

// Fills a store that has just been created with what a developer needs to try the client at
// once: the shipped catalogue, its versions, and one demo agent with bank details and a few
// months of recommendations, all described by the embedded demo data file.
class DemoSeeder
{
public:
    // Throws std::exception on a broken demo data file or a database failure.
    static void seed(StoreSession &db, const ServiceSettings &settings);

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
