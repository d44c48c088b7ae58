#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The service's command line: an optional subcommand, its positional arguments, and
// "--name value" (or "--name=value") options; --demo, --help and --version take no value.
struct CommandLine
{
    QString command; // empty: run the service
    QStringList positional;
    QHash<QString, QString> options; // without the leading dashes
    bool demo = false;
    bool help = false;
    bool version = false;

    static std::optional<CommandLine> parse(const QStringList &arguments, QString *error);

    // The options a command accepts, and how many positional arguments it takes.
    static bool isKnownCommand(const QString &command);
    static QSet<QString> allowedOptions(const QString &command);
    static int positionalCount(const QString &command);

    bool has(const QString &option) const { return options.contains(option); }
    // A null text when the option was not given.
    QString value(const QString &option) const { return options.value(option); }
    // The option as a whole number within [minimum, maximum], the fallback when not given.
    std::optional<int> number(const QString &option, int fallback, int minimum, int maximum) const;

    // The demo agent's credentials come from the demo data file.
    static QString helpText(const QString &demoPhone, const QString &demoPassword);
};
