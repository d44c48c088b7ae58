#include "BrisaViews.h"

#include "ItemAccessible.h"
#include "LocalOnlyNetworkAccess.h"
#include "ScreenOverlays.h"
#include "ShownNodeRenewal.h"
#include "TabBarController.h"
#include "TextEditEnterKey.h"
#include "Theme.h"

#include <QFont>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcViews, "brisa.views")

// Registers the module's C++ types (ForeignTypes.h, ScreenViews) when "Brisa" is imported.
// The module is a static library without a plugin: this reference links the registration in.
void qml_register_types_Brisa();

namespace BrisaViews {

void initialize()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::fontPixelSize());
    QGuiApplication::setFont(font);
    TextEditEnterKey::install();
    ItemAccessible::install();
    ShownNodeRenewal::install();
}

QUrl moduleUrl(const QString &file)
{
    [[maybe_unused]] volatile auto registration = &qml_register_types_Brisa;
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brisa/") + file);
}

QQuickWindow *createAppWindow(
    QQmlEngine &engine, TabBarController *tabBarController, ScreenOverlays *overlays)
{
    // Before the engine loads anything: it never reaches past the client's own resources.
    static LocalOnlyNetworkAccessFactory localOnly;
    engine.setNetworkAccessManagerFactory(&localOnly);

    QQmlComponent component(&engine, moduleUrl(QStringLiteral("AppWindow.qml")));
    QObject *created = component.createWithInitialProperties({
        { QStringLiteral("tabBarController"), QVariant::fromValue(tabBarController) },
        { QStringLiteral("overlays"), QVariant::fromValue(overlays) },
    });
    auto *window = qobject_cast<QQuickWindow *>(created);
    if (!window) {
        for (const QQmlError &error : component.errors())
            qCWarning(lcViews, "%s", qPrintable(error.toString()));
        delete created;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

} // namespace BrisaViews
