/*
 * Reads the command line into a LoadOptions and gives up at the first argument it cannot accept.
 * Both "--name=value" and "--name value" are taken apart before the name is looked at, so an
 * option always carries a value. Text options are matched one by one, while the numeric ones come
 * from a table that ties each name to its member and range. A new number therefore needs a member,
 * a table row and a line in the usage text.
 */
#include "LoadOptions.h"

namespace {

// The pointer to member lets one loop store any of the numbers; both bounds are themselves
// allowed.
struct NumberOption
{
    const char *name;
    int LoadOptions::*field;
    int minimum;
    int maximum;
};

const NumberOption numberOptions[] = {
    { "--clients", &LoadOptions::clients, 1, 500 },
    { "--logins", &LoadOptions::logins, 0, 1000000 },
    { "--recommendations", &LoadOptions::recommendations, 0, 1000000 },
    { "--time-limit", &LoadOptions::timeLimitSeconds, 1, 3600 },
    { "--instances", &LoadOptions::instances, 1, 16 },
    { "--pbkdf2-iterations", &LoadOptions::pbkdf2Iterations, 1, 10000000 },
};

} // namespace

std::optional<LoadOptions> LoadOptions::parse(const QStringList &arguments, QString *error)
{
    LoadOptions options;
    // The path built in at compile time holds unless --service replaces it.
    options.serviceBinary = QStringLiteral(BRISA_SERVICE_BINARY);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        // Only the first equals sign splits, so "--postgresql=host=db port=5432" keeps "host=db
        // port=5432" whole as the value.
        if (equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            // Taken as the value even if it looks like an option: "--clients --logins 5" fails
            // because "--logins" is not a whole number.
            value = arguments[++i];
        } else {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (name == u"--service") {
            options.serviceBinary = value;
            continue;
        }
        if (name == u"--postgresql") {
            // An empty connection string stands for SQLite, so letting one through would quietly
            // run against the other kind of store.
            if (value.isEmpty()) {
                *error = QStringLiteral("--postgresql needs a connection string");
                return std::nullopt;
            }
            options.postgresql = value;
            continue;
        }
        bool known = false;
        for (const NumberOption &option : numberOptions) {
            if (name != QLatin1String(option.name))
                continue;
            known = true;
            bool ok = false;
            const int number = value.toInt(&ok);
            // toInt() clears ok for an empty text, for trailing letters as in "12x" and for a
            // number too large for an int.
            if (!ok || number < option.minimum || number > option.maximum) {
                *error = QStringLiteral("%1 must be a whole number from %2 to %3")
                             .arg(name)
                             .arg(option.minimum)
                             .arg(option.maximum);
                return std::nullopt;
            }
            // When an option is given twice, the later value wins.
            options.*option.field = number;
        }
        if (!known) {
            *error = QStringLiteral("unknown option %1").arg(name);
            return std::nullopt;
        }
    }
    return options;
}

QString LoadOptions::usage()
{
    // The defaults named at the end repeat the initial values in the struct and must change with
    // them.
    return QStringLiteral(
        "Usage: brisa-loadtest [--clients N] [--logins N] [--recommendations N] [--time-limit SECONDS]\n"
        "                      [--pbkdf2-iterations N] [--instances N] [--postgresql CONNECTION]\n"
        "                      [--service PATH]\n"
        "Starts brisa-service on 127.0.0.1 with a fresh store, registers one agent per client, runs\n"
        "the logins and recommendations from N concurrent clients, then checks that every accepted\n"
        "recommendation is stored exactly once and counted in the month's statistics.\n"
        "--instances N starts N services on one store and spreads the clients over them; the\n"
        "statistics are then asked of each. The store is a fresh data folder, or with --postgresql a\n"
        "database the run makes in that cluster (a libpq connection string) and drops at the end.\n"
        "Defaults: 50 clients, 2000 logins, 10000 recommendations, 300 s, work factor 1000,\n"
        "1 instance.\n");
}
