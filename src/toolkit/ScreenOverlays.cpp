/*
 * Keeps the shown alerts, sheets and toasts in three lists and derives from their counts whether
 * the screens below are blocked and whether the clock runs. ModalPanel calls present() and
 * withdraw() for itself, while a toast is taken off when it emits finished(). Overlays whose
 * parent is this object are scheduled for deletion on leaving; others are merely dropped from the
 * list.
 */
#include "ScreenOverlays.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "AnimationClock.h"
#include "Toast.h"

#include <QCoreApplication>

namespace {

QList<ScreenOverlays *> &liveInstances()
{
    static QList<ScreenOverlays *> instances;
    return instances;
}

// The cast is unchecked and relies on present() sorting the objects: ActionSheets go to m_sheets,
// and every other panel, which must be an AlertView, goes to m_alerts.
template<typename T> QList<T *> objectsOf(const ObjectListModel &model)
{
    QList<T *> result;
    for (QObject *object : model.objects())
        result << static_cast<T *>(object);
    return result;
}

} // namespace

ScreenOverlays::ScreenOverlays(AnimationClock *clock, QObject *parent)
    : QObject(parent)
    , m_alerts(this)
    , m_sheets(this)
    , m_toasts(this)
    , m_clock(clock ? clock : new SystemAnimationClock(this))
{
    liveInstances().append(this);
    const auto modalMaybeChanged = [this] {
        // m_modal is the state last announced, so a second alert over the first, count 1 to 2,
        // emits nothing.
        if (isModal() != m_modal) {
            m_modal = isModal();
            emit modalChanged();
        }
    };
    connect(&m_alerts, &ObjectListModel::countChanged, this, modalMaybeChanged);
    connect(&m_sheets, &ObjectListModel::countChanged, this, modalMaybeChanged);
    connect(&m_toasts, &ObjectListModel::countChanged, this, &ScreenOverlays::updateClock);
}

ScreenOverlays::~ScreenOverlays()
{
    // Done first, so current() cannot return an instance that is being destroyed.
    liveInstances().removeOne(this);
    // Overlays owned elsewhere outlive us; stop hearing from them.
    for (QObject *overlay : m_alerts.objects() + m_sheets.objects() + m_toasts.objects())
        disconnect(overlay, nullptr, this, nullptr);
}

ScreenOverlays *ScreenOverlays::current()
{
    // The constructor adds the new instance to the list, so last() below finds it.
    if (liveInstances().isEmpty())
        new ScreenOverlays(nullptr, QCoreApplication::instance());
    return liveInstances().last();
}

QList<AlertView *> ScreenOverlays::shownAlerts() const
{
    return objectsOf<AlertView>(m_alerts);
}

QList<ActionSheet *> ScreenOverlays::shownSheets() const
{
    return objectsOf<ActionSheet>(m_sheets);
}

QList<Toast *> ScreenOverlays::shownToasts() const
{
    return objectsOf<Toast>(m_toasts);
}

void ScreenOverlays::present(ModalPanel *panel)
{
    adopt(panel);
    if (qobject_cast<ActionSheet *>(panel))
        m_sheets.append(panel);
    else
        m_alerts.append(panel);
}

void ScreenOverlays::withdraw(ModalPanel *panel)
{
    // The panel is in one of the two lists; remove() on the other simply returns false.
    m_alerts.remove(panel);
    m_sheets.remove(panel);
    release(panel);
}

void ScreenOverlays::present(Toast *toast)
{
    adopt(toast);
    m_toasts.append(toast);
    // Connected before start(), so a toast that finishes right away is still removed.
    connect(toast, &Toast::finished, this, [this, toast] {
        m_toasts.remove(toast);
        release(toast);
    });
    toast->start(m_clock);
}

void ScreenOverlays::adopt(QObject *overlay)
{
    if (!overlay->parent())
        overlay->setParent(this);
}

void ScreenOverlays::release(QObject *overlay)
{
    if (overlay->parent() == this)
        overlay->deleteLater();
}

void ScreenOverlays::updateClock()
{
    // A clock passed in is not owned and may be gone before the toasts are.
    if (m_clock)
        m_clock->setRunning(m_toasts.count() > 0);
}
