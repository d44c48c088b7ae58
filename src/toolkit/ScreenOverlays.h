#pragma once

#include "ObjectListModel.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AlertView;
class ActionSheet;
class AnimationClock;
class ModalPanel;
class Toast;

// What lies over the screens: the shown alerts (newest last, on top), the shown action
// sheets and the current toasts. It keeps their order and the lifetimes of the ones it
// adopted; each overlay keeps its own state.
//
// The most recently created live instance is the current one, where show() puts things; the
// window creates one, tests create their own. When none exists, one is made on demand.
class ScreenOverlays : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ObjectListModel *alerts READ alerts CONSTANT)
    Q_PROPERTY(ObjectListModel *sheets READ sheets CONSTANT)
    Q_PROPERTY(ObjectListModel *toasts READ toasts CONSTANT)
    Q_PROPERTY(bool modal READ isModal NOTIFY modalChanged)

public:
    // clock: drives the toasts; not owned. nullptr means wall-clock time.
    explicit ScreenOverlays(AnimationClock *clock = nullptr, QObject *parent = nullptr);
    ~ScreenOverlays() override;

    static ScreenOverlays *current();

    ObjectListModel *alerts() { return &m_alerts; }
    ObjectListModel *sheets() { return &m_sheets; }
    ObjectListModel *toasts() { return &m_toasts; }
    QList<AlertView *> shownAlerts() const;
    QList<ActionSheet *> shownSheets() const;
    QList<Toast *> shownToasts() const;

    // Whether the screens below are blocked, for the pointer and the keyboard alike: by any
    // alert (the progress alert is one) or sheet (the SMS composer is one); toasts block nothing.
    bool isModal() const { return m_alerts.count() + m_sheets.count() > 0; }

    // Called by the overlays themselves when they show and close.
    void present(ModalPanel *panel);
    void withdraw(ModalPanel *panel);
    void present(Toast *toast);

signals:
    void modalChanged();

private:
    void adopt(QObject *overlay);
    void release(QObject *overlay);
    void updateClock();

    ObjectListModel m_alerts;
    ObjectListModel m_sheets;
    ObjectListModel m_toasts;
    QPointer<AnimationClock> m_clock;
    bool m_modal = false;
};
