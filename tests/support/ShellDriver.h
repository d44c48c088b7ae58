#pragma once

#include "NavigationController.h"
#include "TabBarController.h"
#include "brisa_nordoAppDelegate.h"
#include "support/QuickTestWindow.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>

// Drives the client's real window the way the agent does: taps by objectName once the item is
// on screen, waits for the catalogue stack to settle on a screen, and grabs the window. Every
// step returns false (with what went wrong in lastError()) instead of failing on its own, so
// tests and the screenshot program can both use it.
class ShellDriver
{
public:
    explicit ShellDriver(brisa_nordoAppDelegate &delegate)
        : m_delegate(delegate)
        , m_ui(delegate.window())
    { }

    QuickTestWindow &ui() { return m_ui; }
    QString lastError() const { return m_error; }
    NavigationController *stack() const { return m_delegate.tabBarController()->selectedViewController(); }
    ViewController *topScreen() const { return stack()->topViewController(); }

    // The window is exposed and the first screen is drawn.
    bool waitUntilShown()
    {
        if (!QTest::qWaitForWindowExposed(m_ui.window()))
            return fail(QStringLiteral("the window was not exposed"));
        return waitForItem(QStringLiteral("navigationTitle"));
    }

    bool waitForItem(const QString &objectName, int timeoutMs = 5000)
    {
        if (QTest::qWaitFor([&] { return m_ui.findItem(objectName) != nullptr; }, timeoutMs))
            return true;
        return fail(QStringLiteral("no item \"%1\" on screen").arg(objectName));
    }

    bool waitForText(const QString &objectName, const QString &text, int timeoutMs = 5000)
    {
        if (QTest::qWaitFor([&] { return m_ui.textOf(objectName) == text; }, timeoutMs))
            return true;
        return fail(
            QStringLiteral("\"%1\" reads \"%2\", not \"%3\"").arg(objectName, m_ui.textOf(objectName), text));
    }

    // The stack holds `depth` screens, the top one titled `title`, and no page is moving.
    bool waitForScreen(int depth, const QString &title, int timeoutMs = 5000)
    {
        const bool settled = QTest::qWaitFor(
            [&] {
                QQuickItem *pages = m_ui.findItem(QStringLiteral("tabStack%1").arg(selectedTab()));
                return stack()->depth() == depth && topScreen()->title() == title && pages
                    && !pages->property("busy").toBool()
                    && m_ui.textOf(QStringLiteral("navigationTitle")) == title;
            },
            timeoutMs);
        if (settled)
            return true;
        return fail(QStringLiteral("expected screen %1 \"%2\", the stack has %3 with \"%4\" on top")
                        .arg(depth)
                        .arg(title)
                        .arg(stack()->depth())
                        .arg(topScreen()->title()));
    }

    // Taps the item once it has come to rest (sheets slide in, pages slide over).
    bool tap(const QString &objectName)
    {
        if (!waitForItem(objectName))
            return false;
        QRectF last;
        const bool resting = QTest::qWaitFor(
            [&] {
                QQuickItem *item = m_ui.findItem(objectName);
                const QRectF now
                    = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
                const bool same = !now.isNull() && now == last;
                last = now;
                QTest::qWait(30);
                return same;
            },
            5000);
        if (!resting)
            return fail(QStringLiteral("\"%1\" does not come to rest").arg(objectName));
        m_ui.tapItem(objectName);
        return true;
    }

    bool type(const QString &objectName, const QString &text)
    {
        if (!waitForItem(objectName))
            return false;
        m_ui.typeInto(objectName, text);
        return true;
    }

    bool grab(const QString &directory, const QString &fileName)
    {
        QDir().mkpath(directory);
        if (!m_ui.waitUntilSteady())
            return fail(QStringLiteral("the window never held still for %1").arg(fileName));
        const QString path = QDir(directory).filePath(fileName);
        if (m_ui.grabToPng(path))
            return true;
        return fail(QStringLiteral("could not write %1").arg(path));
    }

private:
    int selectedTab() const { return m_delegate.tabBarController()->selectedIndex(); }
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    brisa_nordoAppDelegate &m_delegate;
    QuickTestWindow m_ui;
    QString m_error;
};
