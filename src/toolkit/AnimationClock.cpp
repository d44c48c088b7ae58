/*
 * Elapsed time runs from construction and goes on while the ticker is stopped.
 */
#include "AnimationClock.h"

SystemAnimationClock::SystemAnimationClock(QObject *parent)
    : AnimationClock(parent)
{
    m_elapsed.start();
    m_ticker.setInterval(16);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &AnimationClock::ticked);
}

void SystemAnimationClock::setRunning(bool running)
{
    // Starting an active QTimer restarts its interval, so repeated calls would otherwise delay the
    // next tick.
    if (running && !m_ticker.isActive())
        m_ticker.start();
    else if (!running)
        m_ticker.stop();
}
