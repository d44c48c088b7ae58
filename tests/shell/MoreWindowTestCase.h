#pragma once

// What the end-to-end tests of the More tab share: the client as start-up builds it, its
// real QML offscreen with the More tab selected, the real development service on loopback
// and credentials in memory. Taps go through the window; pictures of the screens land in
// the snapshot folder.
#include "support/ScreenFixtures.h"

#include "ActionSheet.h"
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "NavigationController.h"
#include "TabBarController.h"
#include "support/ClientShell.h"
#include "support/ServiceProcess.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

class MoreWindowTestCase : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

protected:
    ServiceProcess &service() { return *ServiceProcess::running(); }
    NavigationController *moreStack() const { return m_delegate->moreNaviController(); }
    // Taps the item once it is there and laid out; false when it never is.
    bool tap(const QString &objectName);
    bool waitForText(const QString &objectName, const QString &text);
    bool settled() const;
    // Scrolls the table so that the item comes into view, as a flick would.
    void scrollTo(const QString &tableName, const QString &objectName);
    void snapshot(const QString &fileName);

public:
    static void useDesktop(PrivateDesktop *privateDesktop) { desktop() = privateDesktop; }

protected:
    // The process's own XDG folders, made before the application.
    static PrivateDesktop *&desktop()
    {
        static PrivateDesktop *instance = nullptr;
        return instance;
    }
    // The client's local time; tests move it on.
    static QDateTime &clientNow()
    {
        static QDateTime now(QDate(2030, 1, 1), QTime(0, 5));
        return now;
    }

    ClientShell m_client;
    // The running client and its window, while m_client runs.
    brisa_nordoAppDelegate *m_delegate = nullptr;
    QuickTestWindow *m_ui = nullptr;
    std::unique_ptr<OpenedUrls> m_opened;
};

inline void MoreWindowTestCase::initTestCase()
{
    BrisaViews::initialize();
    StoredCredentials::clearAll();
    BRISAUtil::setClockForTesting([] { return clientNow(); });
    m_opened = std::make_unique<OpenedUrls>();
    QVERIFY2(m_client.start(ClientShell::DataFolder::Process), qPrintable(m_client.lastError()));
    m_delegate = &m_client.delegate();
    m_ui = &m_client.app().ui();

    TabBarController *tabs = m_delegate->tabBarController();
    const int moreTab = int(tabs->viewControllers().indexOf(moreStack()));
    QVERIFY(moreTab > 0);
    QCOMPARE(m_ui->textOf(QStringLiteral("tabButton%1").arg(moreTab)), "更多");
    QVERIFY(tap(QStringLiteral("tabButton%1").arg(moreTab)));
    QTRY_COMPARE(tabs->selectedIndex(), moreTab);
    QVERIFY(waitForText("navigationTitle", "更多"));
}

inline void MoreWindowTestCase::cleanupTestCase()
{
    m_client.stop();
    m_opened.reset();
    BRISAUtil::resetClockForTesting();
    StoredCredentials::clearAll();
}

inline void MoreWindowTestCase::init()
{
    // Whatever an earlier failure left behind goes, so each test starts at the menu.
    for (AlertView *alert : m_delegate->overlays()->shownAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    for (ActionSheet *sheet : m_delegate->overlays()->shownSheets())
        sheet->dismissWithClickedButtonIndex(0, false);
    while (moreStack()->depth() > 1)
        moreStack()->popViewControllerAnimated(false);
    QTRY_VERIFY(settled());
    QVERIFY(waitForText("navigationTitle", "更多"));
}

inline bool MoreWindowTestCase::settled() const
{
    for (int tab = 0; tab < m_delegate->tabBarController()->count(); ++tab) {
        QQuickItem *stack = m_ui->findItem(QStringLiteral("tabStack%1").arg(tab));
        if (stack && stack->property("busy").toBool())
            return false;
    }
    return true;
}

inline void MoreWindowTestCase::scrollTo(const QString &tableName, const QString &objectName)
{
    QQuickItem *table = m_ui->findItem(tableName);
    QQuickItem *item = m_ui->findItem(objectName);
    QVERIFY(table && item);
    const QPointF inTable = item->mapToItem(table, QPointF(0, 0));
    const qreal contentY = table->property("contentY").toReal();
    const qreal maximum = table->property("contentHeight").toReal() - table->height();
    table->setProperty("contentY", std::clamp(contentY + inTable.y(), 0.0, std::max(0.0, maximum)));
}

inline bool MoreWindowTestCase::tap(const QString &objectName)
{
    // Tap once the item is there and laid out: at the same place on two looks in a row.
    const QDeadlineTimer deadline(5000);
    std::optional<QPointF> lastPlace;
    while (!deadline.hasExpired()) {
        QQuickItem *item = settled() && m_ui->canTap(objectName) ? m_ui->findItem(objectName) : nullptr;
        const std::optional<QPointF> place
            = item ? std::optional<QPointF>(item->mapToScene(QPointF(0, 0))) : std::nullopt;
        if (place && place == lastPlace)
            break;
        lastPlace = place;
        QTest::qWait(20);
    }
    return m_ui->tapItem(objectName);
}

inline bool MoreWindowTestCase::waitForText(const QString &objectName, const QString &text)
{
    const QDeadlineTimer deadline(serviceWaitMs);
    while (m_ui->textOf(objectName) != text && !deadline.hasExpired())
        QTest::qWait(20);
    return m_ui->textOf(objectName) == text;
}

inline void MoreWindowTestCase::snapshot(const QString &fileName)
{
    QVERIFY(m_ui->waitUntilSteady());
    const QString path = QuickTestWindow::snapshotPath(fileName);
    QVERIFY(m_ui->grabToPng(path));
    qInfo("%s: %s", qPrintable(fileName), qPrintable(path));
}

// main() for an end-to-end test: its own XDG folders and the software renderer before the
// application, the real service started and made the client's endpoint.
template<typename TestClass> int runMoreWindowTest(int argc, char **argv)
{
    static PrivateDesktop privateDesktop;
    TestClass::useDesktop(&privateDesktop);
    return ServiceProcess::runTests(
        argc, argv, [] { return new TestClass; }, [] { QuickTestWindow::useSoftwareRendering(); });
}
