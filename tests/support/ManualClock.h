#pragma once

#include "AnimationClock.h"

// A clock that moves only when the test says so.
class ManualClock : public AnimationClock
{
public:
    using AnimationClock::AnimationClock;

    qint64 elapsedMs() const override { return m_nowMs; }
    void setRunning(bool running) override { m_running = running; }
    bool isRunning() const { return m_running; }

    void advance(qint64 ms)
    {
        m_nowMs += ms;
        emit ticked();
    }

private:
    qint64 m_nowMs = 0;
    bool m_running = false;
};
