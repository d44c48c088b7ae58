/*
 * Fades a short text in, holds it and fades it out, with phase and opacity worked out from a
 * clock. showText hands the toast to the current overlays; start ties it to a clock, whose ticks
 * run advance until the toast is finished. Time is read, not counted in ticks, so late ticks do
 * not stretch the animation.
 */
#include "Toast.h"

#include "AnimationClock.h"
#include "ScreenOverlays.h"

#include <algorithm>

Toast::Toast(const QString &text, QObject *parent)
    : QObject(parent)
    , m_text(text)
{ }

Toast *Toast::showText(const QString &text)
{
    auto *toast = new Toast(text);
    ScreenOverlays::current()->present(toast);
    return toast;
}

void Toast::start(AnimationClock *clock)
{
    if (m_phase != Phase::Waiting || !clock)
        return;
    m_clock = clock;
    m_startMs = clock->elapsedMs();
    connect(clock, &AnimationClock::ticked, this, &Toast::advance);
    advance();
}

void Toast::advance()
{
    if (!m_clock || m_phase == Phase::Finished)
        return;
    const qint64 t = m_clock->elapsedMs() - m_startMs;
    Phase phase;
    qreal opacity;
    if (t < fadeInMs) {
        phase = Phase::FadingIn;
        opacity = qreal(t) / fadeInMs;
    } else if (t < fadeInMs + stayMs) {
        phase = Phase::Showing;
        opacity = 1.0;
    } else if (t < fadeInMs + stayMs + fadeOutMs) {
        phase = Phase::FadingOut;
        // Halfway through the fade-out this is 1.0 - 0.5; the qreal cast keeps the division from
        // rounding down to zero.
        opacity = 1.0 - qreal(t - fadeInMs - stayMs) / fadeOutMs;
    } else {
        phase = Phase::Finished;
        opacity = 0.0;
    }
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity != m_opacity) {
        m_opacity = opacity;
        emit opacityChanged();
    }
    if (phase != m_phase) {
        m_phase = phase;
        emit phaseChanged();
        if (m_phase == Phase::Finished) {
            // Disconnected before finished goes out, so no later tick reaches this toast.
            disconnect(m_clock, nullptr, this, nullptr);
            emit finished();
        }
    }
}
