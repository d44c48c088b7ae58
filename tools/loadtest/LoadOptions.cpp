#include "LoadOptions.h"

namespace {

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
    { "--pbkdf2-iterations", &LoadOptions::pbkdf2Iterations, 1, 10000000 },
};

} // namespace

std::optional<LoadOptions> LoadOptions::parse(const QStringList &arguments, QString *error)
{
    LoadOptions options;
    options.serviceBinary = QStringLiteral(BRISA_SERVICE_BINARY);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        if (equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (name == u"--service") {
            options.serviceBinary = value;
            continue;
        }
        bool known = false;
        for (const NumberOption &option : numberOptions) {
            if (name != QLatin1String(option.name))
                continue;
            known = true;
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok || number < option.minimum || number > option.maximum) {
                *error = QStringLiteral("%1 must be a whole number from %2 to %3")
                             .arg(name)
                             .arg(option.minimum)
                             .arg(option.maximum);
                return std::nullopt;
            }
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
    return QStringLiteral(
        "Usage: brisa-loadtest [--clients N] [--logins N] [--recommendations N] [--time-limit SECONDS]\n"
        "                      [--pbkdf2-iterations N] [--service PATH]\n"
        "Starts brisa-service on 127.0.0.1 with a fresh data folder, registers one agent per client,\n"
        "runs the logins and recommendations from N concurrent clients, then checks that every\n"
        "accepted recommendation is stored exactly once and counted in the month's statistics.\n"
        "Defaults: 50 clients, 2000 logins, 10000 recommendations, 300 s, work factor 1000.\n");
}
