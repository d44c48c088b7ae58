#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <QQuickWindow>

// Whether the keyboard or a pointer was the last input of the window: a key press turns the
// keyboard mode on, a mouse, touch or pen press turns it off. The focus look is drawn only in
// keyboard mode (Qt Quick's visualFocus exists only on Controls and misses focus moved by
// arrows or by the views themselves), and the views hand a text field the focus by themselves
// only in keyboard mode, where it brings up no on-screen keyboard nobody asked for.
class InputMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged)
    // The control of the Tab chain that the last mouse or touch press went to (null when none
    // did): where the keyboard goes back to when the screen it opened is closed.
    Q_PROPERTY(QQuickItem *pressedControl READ pressedControl NOTIFY pressedControlChanged)

public:
    using QObject::QObject;

    bool keyboard() const { return m_keyboard; }
    QQuickItem *pressedControl() const { return m_pressedControl; }

    // Watches the window's input from now on (one window at a time, by one application-wide
    // filter that looks at the window's events only).
    Q_INVOKABLE void watch(QQuickWindow *window);

signals:
    void keyboardChanged();
    void pressedControlChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKeyboard(bool keyboard);

    // As a plain window: the filter still sees its events while QWindow's destructor runs.
    QPointer<QWindow> m_window;
    QPointer<QQuickItem> m_pressedControl;
    bool m_keyboard = false;
};
