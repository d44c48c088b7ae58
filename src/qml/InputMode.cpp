#include "InputMode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

void InputMode::watch(QQuickWindow *window)
{
    m_window = window;
    // On the application: a key that makes a shortcut reaches the window's focus item only
    // as a shortcut override, never the window itself.
    QCoreApplication::instance()->removeEventFilter(this);
    if (window)
        QCoreApplication::instance()->installEventFilter(this);
}

bool InputMode::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<QQuickItem *>(watched);
    QWindow *window = m_window.data();
    if (!window || (watched != window && (!item || item->window() != window)))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        setKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setKeyboard(false);
        if (item && item->activeFocusOnTab() && item != m_pressedControl) {
            m_pressedControl = item;
            emit pressedControlChanged();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void InputMode::setKeyboard(bool keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}
