#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Time for timed overlays (toasts). Ticks while running; tests substitute a clock they advance.
class AnimationClock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual qint64 elapsedMs() const = 0;
    // Whether anyone needs ticks now; an idle clock may stop ticking.
    virtual void setRunning(bool running) = 0;

signals:
    void ticked();
};

// Wall-clock time, ticking about sixty times a second while running.
class SystemAnimationClock : public AnimationClock
{
    Q_OBJECT

public:
    explicit SystemAnimationClock(QObject *parent = nullptr);

    qint64 elapsedMs() const override { return m_elapsed.elapsed(); }
    void setRunning(bool running) override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_ticker;
};
