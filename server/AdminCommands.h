#pragma once

#include "CommandLine.h"
#include "ServiceDatabase.h"
#include "ServiceSettings.h"

// The administration subcommands; each returns the process exit code and reports on
// stdout (results) and stderr (errors).
class AdminCommands
{
public:
    static int run(const CommandLine &line, const ServiceDatabase &database, const ServiceSettings &settings);

private:
    static int agentSet(const CommandLine &line, SqliteConnection &db, const ServiceSettings &settings);
    static int bankSet(const CommandLine &line, SqliteConnection &db);
    static int catalogueImport(const CommandLine &line, SqliteConnection &db);
    static int publishClient(const CommandLine &line, SqliteConnection &db);
    static int publishData(const CommandLine &line, SqliteConnection &db);
    static int listRecommendations(const CommandLine &line, SqliteConnection &db);
};
