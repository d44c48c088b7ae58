#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What one load run does: how many concurrent agents, how many calls in all, how long at most.
struct LoadOptions
{
    int clients = 50;
    int logins = 2000;
    int recommendations = 10000;
    int timeLimitSeconds = 300;
    // Services sharing one store; the clients are spread over them.
    int instances = 1;
    // Light on purpose: the run measures the service, not the password hash.
    int pbkdf2Iterations = 1000;
    QString serviceBinary;
    // A PostgreSQL cluster in which the run makes a database of its own; empty: SQLite.
    QString postgresql;

    // Nothing (and the reason in error) for an unknown option or a value out of range.
    static std::optional<LoadOptions> parse(const QStringList &arguments, QString *error);
    static QString usage();
};
