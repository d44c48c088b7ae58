#pragma once

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QTest>

#include <algorithm>

// Drives a real Qt Quick window the way a user would: finds items by objectName, taps them
// with the mouse through the window, types into them, and grabs the window to a PNG.
class QuickTestWindow
{
public:
    explicit QuickTestWindow(QQuickWindow *window)
        : m_window(window)
    { }

    QQuickWindow *window() const { return m_window; }

    // Call before the application exists: the software renderer draws the same pictures
    // with or without a GPU.
    static void useSoftwareRendering() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The topmost visible item with that objectName (the last one in painting order).
    QQuickItem *findItem(const QString &objectName) const
    {
        QQuickItem *found = nullptr;
        visit(m_window->contentItem(), objectName, found);
        return found;
    }

    QString textOf(const QString &objectName) const
    {
        QQuickItem *item = findItem(objectName);
        return item ? item->property("text").toString() : QString();
    }

    // What a screen reader says for the item.
    QString accessibleName(const QString &objectName) const
    {
        QQuickItem *item = findItem(objectName);
        QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    // The return key the item asks the keyboard for, asked the way an input method asks
    // (a query event, so application event filters take part); -1 when there is no item.
    int enterKeyType(const QString &objectName) const
    {
        QQuickItem *item = findItem(objectName);
        if (!item)
            return -1;
        QInputMethodQueryEvent query(Qt::ImEnterKeyType | Qt::ImHints);
        QCoreApplication::sendEvent(item, &query);
        return query.value(Qt::ImEnterKeyType).toInt();
    }

    // Whether the item is there with its centre inside the window (not still sliding in).
    // For waiting: QTRY_VERIFY evaluates its expression once more at the end, so never put a
    // tap inside it.
    bool canTap(const QString &objectName) const
    {
        QQuickItem *item = findItem(objectName);
        return item && QRect(QPoint(0, 0), m_window->size()).contains(centreOf(item));
    }

    // A mouse click at the item's centre, through the window: whatever lies on top gets it.
    // False, without a click, when canTap() is false.
    bool tapItem(const QString &objectName)
    {
        if (!canTap(objectName))
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(findItem(objectName)));
        return true;
    }

    bool typeInto(const QString &objectName, const QString &text)
    {
        QQuickItem *item = findItem(objectName);
        if (!item)
            return false;
        item->forceActiveFocus();
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(m_window, c.toLatin1());
            } else {
                // Chinese arrives through the input method, as committed text.
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(m_window->focusObject(), &commit);
            }
        }
        return true;
    }

    // Waits until what the window shows holds still: two pictures a few frames apart are the
    // same, so pushes, fades, rising sheets and turning wheels have come to rest. False when it
    // never does within the time.
    bool waitUntilSteady(int timeoutMs = 5000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        QImage last = m_window->grabWindow();
        while (!deadline.hasExpired()) {
            QTest::qWait(50);
            const QImage now = m_window->grabWindow();
            if (!now.isNull() && now == last)
                return true;
            last = now;
        }
        return false;
    }

    bool grabToPng(const QString &path) const
    {
        const QImage image = m_window->grabWindow();
        return !image.isNull() && image.save(path, "PNG");
    }

    // Where tests put window pictures for people to look at: $BRISA_TEST_SNAPSHOT_DIR, else
    // the temporary folder.
    static QString snapshotPath(const QString &fileName)
    {
        const QString dir = qEnvironmentVariableIsSet("BRISA_TEST_SNAPSHOT_DIR")
            ? qEnvironmentVariable("BRISA_TEST_SNAPSHOT_DIR")
            : QDir::tempPath();
        QDir().mkpath(dir);
        return QDir(dir).filePath(fileName);
    }

private:
    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    static void visit(QQuickItem *item, const QString &objectName, QQuickItem *&found)
    {
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == objectName)
            found = item;
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
            [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : children)
            visit(child, objectName, found);
    }

    QQuickWindow *m_window;
};
