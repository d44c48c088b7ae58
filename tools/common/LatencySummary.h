#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Percentiles of one operation's call times (nearest rank), in milliseconds.
struct LatencySummary
{
    std::size_t calls = 0;
    double p50 = 0;
    double p90 = 0;
    double p99 = 0;
    double p999 = 0;
    double max = 0;

    static LatencySummary of(std::vector<std::int64_t> micros);
    // One table row: name, calls, failures, calls per second over the load phase, percentiles.
    QString row(const QString &operation, int failures, double loadSeconds) const;
    static QString header();
};
