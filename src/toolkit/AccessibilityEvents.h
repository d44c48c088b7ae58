#pragma once

#include <QObject>
#include <QVariant>

// What the views tell a screen reader beyond what Qt Quick reports by itself: that something
// has just come up to be read out (a toast, an alert, the progress alert), and that a
// control's value has moved (a wheel of the month chooser). The source is the view's item,
// whose accessible node is what the reader speaks. Nothing is sent while no assistive tool
// listens. The views reach it as the QML singleton AccessibilityEvents.
class AccessibilityEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `source` has just been shown and is to be read out now, without taking the focus: an
    // alert event, and the showing that AT-SPI readers act on (for a notification node).
    Q_INVOKABLE void announce(QObject *source) const;
    // The value `source` shows is now `value`.
    Q_INVOKABLE void valueChanged(QObject *source, const QVariant &value) const;
};
