// Percentiles by nearest rank: the reported figures must be values that were measured.
#include "LatencySummary.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>

using Micros = std::vector<std::int64_t>;
Q_DECLARE_METATYPE(Micros)

class LatencySummaryTest : public QObject
{
    Q_OBJECT

private slots:
    void percentiles_data();
    void percentiles();
};

void LatencySummaryTest::percentiles_data()
{
    QTest::addColumn<Micros>("micros");
    QTest::addColumn<double>("p50");
    QTest::addColumn<double>("p90");
    QTest::addColumn<double>("p99");
    QTest::addColumn<double>("p999");
    QTest::addColumn<double>("max");

    Micros hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1); // 1 µs .. 100 µs
    Micros shuffled = hundred;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    QTest::newRow("1..100 µs in order") << hundred << 0.050 << 0.090 << 0.099 << 0.100 << 0.100;
    QTest::newRow("1..100 µs shuffled") << shuffled << 0.050 << 0.090 << 0.099 << 0.100 << 0.100;
    Micros thousand(1000);
    std::iota(thousand.begin(), thousand.end(), 1); // 1 µs .. 1000 µs
    QTest::newRow("1..1000 µs") << thousand << 0.500 << 0.900 << 0.990 << 0.999 << 1.000;
    QTest::newRow("one call") << Micros { 2500 } << 2.5 << 2.5 << 2.5 << 2.5 << 2.5;
    // Ten calls: the 99th percentile is the slowest one, never an interpolated value.
    QTest::newRow("one slow call in ten")
        << Micros { 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 900000 } << 1.0 << 1.0 << 900.0
        << 900.0 << 900.0;
    QTest::newRow("no calls") << Micros {} << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void LatencySummaryTest::percentiles()
{
    QFETCH(Micros, micros);
    QFETCH(double, p50);
    QFETCH(double, p90);
    QFETCH(double, p99);
    QFETCH(double, p999);
    QFETCH(double, max);
    const LatencySummary summary = LatencySummary::of(micros);
    QCOMPARE(summary.calls, micros.size());
    QCOMPARE(summary.p50, p50);
    QCOMPARE(summary.p90, p90);
    QCOMPARE(summary.p99, p99);
    QCOMPARE(summary.p999, p999);
    QCOMPARE(summary.max, max);
}

QTEST_GUILESS_MAIN(LatencySummaryTest)
#include "tst_latency_summary.moc"
