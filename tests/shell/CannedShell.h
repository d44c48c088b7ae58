#pragma once

// The client as start-up builds it, in its real window offscreen, on a data folder of its own
// that a test may fill before the client starts, and talking to the process's CannedService:
// the service's answers are whatever the test makes them.
#include "support/ClientShell.h"

#include "KeyChainUtil.h"
#include "ScreenOverlays.h"
#include "support/CannedService.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class CannedShell
{
public:
    // Waits this long for an answer of the canned service.
    static constexpr int answerTimeoutMs = 15000;

    ~CannedShell() { stop(); }

    // A fresh data folder; `prepare` runs in it (the live catalogue path is there) before the
    // client starts. False when the window does not come up.
    bool start(const std::function<void()> &prepare = {})
    {
        stop();
        return m_client.start(ClientShell::DataFolder::Fresh, prepare);
    }

    void stop()
    {
        m_client.stop();
        KeyChainUtil::deleteValue(KeyChainUtil::KEY_DATA_VERSION);
    }

    ShellDriver &app() { return m_client.app(); }
    brisa_nordoAppDelegate &delegate() { return m_client.delegate(); }
    static CannedService &service() { return *CannedService::running(); }

    bool openTab(int index, const QString &title)
    {
        return app().tap(QStringLiteral("tabButton%1").arg(index)) && app().waitForScreen(1, title);
    }

    // More tab → "检查更新", answered by `versionAnswer`: true once the answer's alert is up.
    bool checkForUpdates(const QString &versionAnswer)
    {
        service().answer(versionAnswer);
        return openTab(2, "更多") && app().tap("moreRow2_1")
            && app().waitForItem("alertButton0", answerTimeoutMs);
    }

    // On the offer of a new catalogue: "更新", answered by `catalogue`; true once
    // "数据更新成功！" has come up and been closed.
    bool downloadCatalogue(const QJsonArray &catalogue)
    {
        service().answer(QString::fromUtf8(QJsonDocument(catalogue).toJson(QJsonDocument::Compact)));
        return app().tap("alertButton1")
            && app().waitForText("alertMessage", "数据更新成功！", answerTimeoutMs)
            && app().tap("alertButton0")
            && QTest::qWaitFor([this] { return delegate().overlays()->shownAlerts().isEmpty(); }, 5000);
    }

    // The version check's answer: status 2, a newer catalogue, with these details.
    static QString newCatalogueOffer(const QString &updateContent, const QString &versionCode = "2.0",
        const QString &releaseDate = "2031-05-06 07:08")
    {
        const QJsonObject details { { "updateContent", updateContent }, { "versionCode", versionCode },
            { "releaseDate", releaseDate } };
        const QJsonObject answer { { "status", 2 }, { "phoneUpdateCfg", details } };
        return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }

    // One catalogue entry as the service sends it.
    static QJsonObject entry(int id, int parentId, const QString &name, const QString &code = {},
        const QString &alias = {}, const QString &money = {}, const QString &desc = {})
    {
        return QJsonObject { { "id", id }, { "parentId", parentId }, { "busiName", name },
            { "busiCode", code }, { "busiIcon", "" }, { "busiAlias", alias }, { "busiDesc", desc },
            { "busiMoney", money }, { "isLeaf", code.isEmpty() ? 0 : 1 } };
    }

private:
    ClientShell m_client;
};

// main() for a test of the client's window on the canned service: the software renderer before
// the application, then the service as the client's endpoint.
#define CANNED_SHELL_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QuickTestWindow::useSoftwareRendering();                                                             \
        return CannedService::runTests<TestClass>(argc, argv);                                               \
    }
