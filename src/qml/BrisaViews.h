#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;
class ScreenOverlays;
class TabBarController;

// Entry points of the QML module "Brisa", which renders the toolkit state and the screens.
namespace BrisaViews {

// Style, font and input method fixes for every view; call once after creating the application,
// before any QML.
void initialize();

// A file of the module, e.g. moduleUrl("AppWindow.qml").
QUrl moduleUrl(const QString &file);

// The phone window over the tab bar and the overlays, not yet shown; nullptr (with the QML
// errors logged) when it cannot be built. The caller owns it. The engine is set up to load
// nothing from the network (LocalOnlyNetworkAccessFactory) before it loads the window.
QQuickWindow *createAppWindow(
    QQmlEngine &engine, TabBarController *tabBarController, ScreenOverlays *overlays);

} // namespace BrisaViews
