#pragma once

#include "CommandLine.h"
#include "ServiceSettings.h"
#include "StoreBackend.h"

// The administration subcommands; each returns the process exit code and reports on
// stdout (results) and stderr (errors).
class AdminCommands
{
public:
    static int run(const CommandLine &line, StoreBackend &store, const ServiceSettings &settings);

private:
    static int agentSet(const CommandLine &line, StoreSession &db, const ServiceSettings &settings);
    static int bankSet(const CommandLine &line, StoreSession &db);
    static int catalogueImport(const CommandLine &line, StoreSession &db);
    static int publishClient(const CommandLine &line, StoreSession &db);
    static int publishData(const CommandLine &line, StoreSession &db);
    static int listRecommendations(const CommandLine &line, StoreSession &db);
};
