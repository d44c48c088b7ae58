#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

namespace {

const QString sizeKey = QStringLiteral("window/size");
const QString positionKey = QStringLiteral("window/position");

bool placesItsWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void keep(const QWindow *window)
{
    // A maximised or full-screen window keeps the size it had before.
    if (window->windowStates() != Qt::WindowNoState)
        return;
    QSettings settings(WindowPlacement::filePath(), QSettings::IniFormat);
    settings.setValue(sizeKey, window->size());
    if (placesItsWindows())
        settings.setValue(positionKey, window->position());
}

// Keeps the placement as a close of the window (by the agent or the window manager) arrives.
class KeptOnClose : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            keep(static_cast<QWindow *>(watched));
        return false;
    }
};

} // namespace

namespace WindowPlacement {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/window.conf");
}

void restoreAndKeep(QWindow *window)
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QRect available = window->screen() ? window->screen()->availableGeometry() : QRect();
    const QSize kept = settings.value(sizeKey).toSize();
    if (kept.isValid()) {
        QSize size = kept.expandedTo(window->minimumSize());
        if (available.isValid())
            size = size.boundedTo(available.size());
        window->resize(size);
    }
    const QVariant position = settings.value(positionKey);
    if (placesItsWindows() && position.isValid()) {
        const QRect placed(position.toPoint(), window->size());
        // Only where the window lies wholly on one screen: a screen gone since leaves it to the shell.
        const QScreen *screen = QGuiApplication::screenAt(placed.center());
        if (screen && screen->availableGeometry().contains(placed))
            window->setPosition(placed.topLeft());
    }
    window->installEventFilter(new KeptOnClose(window));
}

} // namespace WindowPlacement
