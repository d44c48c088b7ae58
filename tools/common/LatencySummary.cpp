#include "LatencySummary.h"

#include <algorithm>
#include <cmath>

namespace {

double millis(std::int64_t micros)
{
    return double(micros) / 1000.0;
}

// The smallest value with at least the given share of all values at or below it.
std::int64_t nearestRank(const std::vector<std::int64_t> &sorted, double share)
{
    const auto rank = std::size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

LatencySummary LatencySummary::of(std::vector<std::int64_t> micros)
{
    LatencySummary summary;
    summary.calls = micros.size();
    if (micros.empty())
        return summary;
    std::sort(micros.begin(), micros.end());
    summary.p50 = millis(nearestRank(micros, 0.50));
    summary.p90 = millis(nearestRank(micros, 0.90));
    summary.p99 = millis(nearestRank(micros, 0.99));
    summary.p999 = millis(nearestRank(micros, 0.999));
    summary.max = millis(micros.back());
    return summary;
}

QString LatencySummary::header()
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(QStringLiteral("operation"), -10)
        .arg(QStringLiteral("calls"), 7)
        .arg(QStringLiteral("failed"), 7)
        .arg(QStringLiteral("calls/s"), 9)
        .arg(QStringLiteral("p50 ms"), 8)
        .arg(QStringLiteral("p90 ms"), 8)
        .arg(QStringLiteral("p99 ms"), 8)
        .arg(QStringLiteral("p99.9 ms"), 8)
        .arg(QStringLiteral("max ms"), 8);
}

QString LatencySummary::row(const QString &operation, int failures, double loadSeconds) const
{
    const double rate = loadSeconds > 0 ? double(calls) / loadSeconds : 0;
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(operation, -10)
        .arg(qulonglong(calls), 7)
        .arg(failures, 7)
        .arg(rate, 9, 'f', 1)
        .arg(p50, 8, 'f', 2)
        .arg(p90, 8, 'f', 2)
        .arg(p99, 8, 'f', 2)
        .arg(p999, 8, 'f', 2)
        .arg(max, 8, 'f', 2);
}
