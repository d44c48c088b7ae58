#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

// How long the UI thread went without running its events while an operation ran, as a user
// feels it: a 5 ms timer ticks on the UI thread, and the longest time between two ticks (or
// from the last tick to the end) is the longest freeze. Wait with runUntil(), not QTest::qWait
// or QTRY_*, which sleep between their rounds of events and so make gaps of their own.
class UiThreadGaps
{
public:
    static constexpr int tickMs = 5;

    UiThreadGaps()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(tickMs);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_lastTickNs = 0;
        m_ticks.start();
    }

    // Stops; the longest gap since start(), in milliseconds.
    double stop()
    {
        tick();
        m_ticks.stop();
        return double(m_longestNs) / 1e6;
    }

    // Runs the UI thread's events until `done` holds (checked every millisecond) or
    // `timeoutMs` has passed; whether `done` held.
    static bool runUntil(const std::function<bool()> &done, int timeoutMs)
    {
        if (done())
            return true;
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        poll.start(1);
        loop.exec();
        return done();
    }

    // The longest gap while `operation` runs (it starts something and waits with runUntil).
    template<typename Operation> static double longestDuring(Operation &&operation)
    {
        UiThreadGaps gaps;
        gaps.start();
        operation();
        return gaps.stop();
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_lastTickNs);
        m_lastTickNs = now;
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_lastTickNs = 0;
    qint64 m_longestNs = 0;
};
