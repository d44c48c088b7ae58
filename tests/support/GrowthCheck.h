#pragma once

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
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

} // namespace GrowthCheck

// Skips the calling test function where timings mean nothing.
#define BRISA_SKIP_UNLESS_TIMING_APPLIES()                                                                   \
    do {                                                                                                     \
        if (!GrowthCheck::applies)                                                                           \
            QSKIP("timing checks do not run in the sanitized build");                                        \
    } while (false)
