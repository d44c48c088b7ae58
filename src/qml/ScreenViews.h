#pragma once

#include "ViewController.h"

#include <QMetaObject>
#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

// Which file of the module renders each screen: one table, by the screen's class. A class
// without an entry of its own is drawn by its nearest base class's view; a screen with none
// shows blank. The pages (ScreenPage.qml) ask it as the QML singleton ScreenViews.
class ScreenViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The view of `screen`, relative to the module ("browse/BusiListView.qml"), or empty.
    Q_INVOKABLE QUrl viewOf(const ViewController *screen) const { return viewFor(screen); }
    static QUrl viewFor(const ViewController *screen);

    // Adds a screen class the client does not have (a test's) with its view, any URL.
    static void add(const QMetaObject &screenClass, const QUrl &view);
};
