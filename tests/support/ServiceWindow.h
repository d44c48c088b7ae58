#pragma once

#include "BrisaViews.h"
#include "support/ClientShell.h"
#include "support/ServiceProcess.h"
#include "support/StoredCredentials.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>

// The client's real window offscreen, with a fresh data folder, on the development service that
// BRISA_SERVICE_TEST_MAIN_BEFORE(..., QuickTestWindow::useSoftwareRendering) started: built
// afresh for each test function with nobody logged in. The test object calls prepare() from
// initTestCase(), start() from init() and stop() from cleanup(). The login keys are emptied
// before the start and after the stop, so that a test on the real credential store leaves none
// of them behind.
class ServiceWindow : public ClientShell
{
public:
    // Once, before the first start: the name the client's folders go by, and the views' types.
    static void prepare()
    {
        QGuiApplication::setApplicationName(QStringLiteral("brisa"));
        BrisaViews::initialize();
    }

    bool start()
    {
        StoredCredentials::clear();
        return ClientShell::start();
    }

    void stop()
    {
        ClientShell::stop();
        StoredCredentials::clear();
    }

    QQuickItem *item(const QString &objectName) const { return app().ui().findItem(objectName); }

    // Grabs the window, once it holds still, into the snapshot folder for people to look at.
    void snapshot(const QString &name) const
    {
        const QString path = QuickTestWindow::snapshotPath(name);
        if (app().grab(QFileInfo(path).path(), name))
            qInfo("%s", qPrintable(path));
    }

    // From a row of the account tab that needs a login: its sheet, the login screen filled in with
    // the demo agent's credentials, "登录", and the tab again once the service has answered.
    bool logInFromTheSheet(const QString &row, int answerTimeoutMs) const
    {
        ShellDriver &driver = app();
        return driver.tap(row)
            && driver.waitForText(QStringLiteral("sheetTitle"), QStringLiteral("该功能需要登录后才能查看"))
            && driver.tap(QStringLiteral("sheetButton0"))
            && driver.waitForScreen(2, QStringLiteral("用户登录"))
            && driver.type(QStringLiteral("userPhoneText"), ServiceProcess::demoPhone())
            && driver.type(QStringLiteral("userPwdText"), ServiceProcess::demoPassword())
            && driver.tap(QStringLiteral("rightBarButton"))
            && driver.waitForScreen(1, QStringLiteral("我的荐宝通"), answerTimeoutMs);
    }
};
