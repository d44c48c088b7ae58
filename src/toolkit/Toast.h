#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AnimationClock;

// A short message over the window: a dark translucent box with white 14-pixel text, as wide
// as the window less 20, at least 38 high, centred, its lower edge 59 above the bottom.
// It fades in over 0.2 s, stays 2 s and fades out over 0.8 s, then leaves the screen.
class Toast : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY opacityChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize CONSTANT)
    Q_PROPERTY(int sideMargin READ sideMargin CONSTANT)
    Q_PROPERTY(int minimumHeight READ minimumHeight CONSTANT)
    Q_PROPERTY(int bottomMargin READ bottomMargin CONSTANT)

public:
    enum class Phase { Waiting, FadingIn, Showing, FadingOut, Finished };
    Q_ENUM(Phase)

    static constexpr int fadeInMs = 200;
    static constexpr int stayMs = 2000;
    static constexpr int fadeOutMs = 800;

    // The look, for the view.
    int fontPixelSize() const { return 14; }
    int sideMargin() const { return 10; }
    int minimumHeight() const { return 38; }
    int bottomMargin() const { return 59; }

    explicit Toast(const QString &text, QObject *parent = nullptr);

    // Shows a new toast; the screen overlays own it.
    static Toast *showText(const QString &text);

    QString text() const { return m_text; }
    qreal opacity() const { return m_opacity; }
    Phase phase() const { return m_phase; }

    // Starts the fades on the given clock (the screen overlays do this when it is shown).
    void start(AnimationClock *clock);

signals:
    void opacityChanged();
    void phaseChanged();
    void finished();

private:
    void advance();

    QString m_text;
    QPointer<AnimationClock> m_clock;
    qint64 m_startMs = 0;
    qreal m_opacity = 0.0;
    Phase m_phase = Phase::Waiting;
};
