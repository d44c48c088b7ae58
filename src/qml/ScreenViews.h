#pragma once

#include "ViewController.h"

#include <QMetaObject>
#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

// Which file of the module renders each screen. A screen's class names its view where it is
// declared, as the class info "view" (Q_CLASSINFO("view", "browse/BusiView.qml"), relative to
// the module); a class naming none is drawn by its nearest base class's view, and a screen
// with none shows blank (tst_shell_screen_views keeps every screen of the module from that).
// The pages (ScreenPage.qml) ask it as the QML singleton ScreenViews.
class ScreenViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The class info naming a screen's view.
    static constexpr const char *classInfoName = "view";

    // The view of `screen`, relative to the module ("browse/BusiListView.qml"), or empty.
    Q_INVOKABLE QUrl viewOf(const ViewController *screen) const { return viewFor(screen); }
    static QUrl viewFor(const ViewController *screen);
    static QUrl viewFor(const QMetaObject &screenClass);

    // Adds a screen class the client does not have (a test's) with its view, any URL.
    static void add(const QMetaObject &screenClass, const QUrl &view);
};
