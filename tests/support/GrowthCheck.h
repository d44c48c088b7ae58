#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>

// Checks that the time to read an input grows linearly with its size: the time per character
// at ten times the input, over the time per character at the input. Each time is the best of a
// few repetitions, so pauses of a busy machine do not count; the sizes are the callers'.
namespace GrowthCheck {

// The sanitized build slows some code far more than other code, so its timings mean nothing.
#ifdef BRISA_SANITIZED
inline constexpr bool applies = false;
#else
inline constexpr bool applies = true;
#endif

// Linear code stays near 1; time that grows with the square of the size gives about 10.
inline constexpr double allowedGrowth = 3.0;

template<typename Read> double bestSeconds(Read &&read, int repetitions)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        read();
        best = std::min(best, timer.nsecsElapsed());
    }
    return double(best) / 1e9;
}

// `read(input)` for both inputs; `large` should be about ten times `small`.
template<typename Input, typename Read>
double perCharacterGrowth(const Input &small, const Input &large, Read &&read, int repetitions = 5)
{
    const double smallTime = bestSeconds([&] { read(small); }, repetitions) / double(small.size());
    const double largeTime = bestSeconds([&] { read(large); }, repetitions) / double(large.size());
    return largeTime / smallTime;
}

// A row of a growth table: how to build the input of a given count, and the count of the
// smaller input (the larger has ten times it).
template<typename Input> using Build = std::function<Input(qsizetype)>;

template<typename Input> void addColumns()
{
    QTest::addColumn<Build<Input>>("build");
    QTest::addColumn<qsizetype>("count");
}

// The test function of a growth table: builds the row's two inputs, reads each with `read` and
// fails when the time per character (the `unit` of the message) grew beyond allowedGrowth. Skips
// where timings mean nothing. Call it as the whole body of the test function.
template<typename Input, typename Read> void verifyLinearRow(Read &&read, const char *unit = "character")
{
    if (!applies)
        QSKIP("timing checks do not run in the sanitized build");
    QFETCH(Build<Input>, build);
    QFETCH(qsizetype, count);
    const Input small = build(count);
    const Input large = build(count * 10);
    const double growth = perCharacterGrowth(small, large, read);
    QVERIFY2(growth < allowedGrowth,
        qPrintable(QStringLiteral("time per %1 grew %2 times from %3 to %4 %1s")
                       .arg(QLatin1String(unit))
                       .arg(growth)
                       .arg(small.size())
                       .arg(large.size())));
}

} // namespace GrowthCheck

Q_DECLARE_METATYPE(GrowthCheck::Build<QByteArray>)
Q_DECLARE_METATYPE(GrowthCheck::Build<QString>)
