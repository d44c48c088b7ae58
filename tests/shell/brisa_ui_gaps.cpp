// Not a test: measures, through the real window on a real development service and the real
// credential store, the longest UI-thread gap (UiThreadGaps) of each step an agent takes, and
// prints one line per step. Run by hand (docs/QUALITY.md):
//   scripts/with-test-env build/bin/brisa_ui_gaps
// The harness waits without sleeping, so every gap is the client's own (or the machine's).
#include "support/ClientShell.h"
#include "support/ServiceProcess.h"
#include "support/StoredCredentials.h"
#include "support/UiThreadGaps.h"

#include "BRISAUtil.h"
#include "SqliteUtil.h"

#include "BrisaViews.h"
#include "NavigationController.h"
#include "TabBarController.h"
#include <QJsonArray>
#include <QJsonObject>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTest>

namespace {

constexpr int answerWaitMs = 15000;
constexpr int rounds = 3;

} // namespace

class MeasureUiGaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsOfAnAgent();
    void searchOnALargeCatalogue();
    void cleanupTestCase();

private:
    // Waits (without sleeping) until the item has stayed in place for 50 ms.
    bool settle(const QString &objectName);
    bool onScreen(const QString &title) const;
    // The longest gap from tapping `objectName` until `done`; records the worst of the rounds.
    void measure(const char *step, const QString &objectName, const std::function<bool()> &done);

    ClientShell m_client;
    QMap<QString, double> m_worst;
    QStringList m_order;
};

void MeasureUiGaps::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    StoredCredentials::clear();
    QVERIFY2(m_client.start(), qPrintable(m_client.lastError()));
    QVERIFY(UiThreadGaps::runUntil([this] { return onScreen(QStringLiteral("荐宝通")); }, answerWaitMs));
}

void MeasureUiGaps::cleanupTestCase()
{
    for (const QString &step : m_order)
        std::printf("%-44s %6.1f ms\n", qUtf8Printable(step), m_worst.value(step));
    m_client.stop();
    StoredCredentials::clear();
}

bool MeasureUiGaps::settle(const QString &objectName)
{
    QRectF last;
    QElapsedTimer still;
    still.start();
    return UiThreadGaps::runUntil(
        [&] {
            QQuickItem *item = m_client.app().ui().findItem(objectName);
            const QRectF now
                = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            if (now.isNull() || now != last) {
                last = now;
                still.restart();
                return false;
            }
            return still.elapsed() >= 50 && m_client.app().ui().canTap(objectName);
        },
        answerWaitMs);
}

bool MeasureUiGaps::onScreen(const QString &title) const
{
    ClientShell &client = const_cast<ClientShell &>(m_client);
    QuickTestWindow &ui = client.app().ui();
    const int tab = client.delegate().tabBarController()->selectedIndex();
    QQuickItem *pages = ui.findItem(QStringLiteral("tabStack%1").arg(tab));
    return pages && !pages->property("busy").toBool()
        && ui.textOf(QStringLiteral("navigationTitle")) == title;
}

void MeasureUiGaps::measure(const char *step, const QString &objectName, const std::function<bool()> &done)
{
    QVERIFY2(settle(objectName), step);
    UiThreadGaps gaps;
    gaps.start();
    QVERIFY2(m_client.app().ui().tapItem(objectName), step);
    QVERIFY2(UiThreadGaps::runUntil(done, answerWaitMs), step);
    const double gap = gaps.stop();
    const QString name = QString::fromUtf8(step);
    if (!m_worst.contains(name))
        m_order << name;
    m_worst[name] = std::max(m_worst.value(name), gap);
}

void MeasureUiGaps::stepsOfAnAgent()
{
    QuickTestWindow &ui = m_client.app().ui();
    auto screen
        = [this](const char *title) { return [this, title] { return onScreen(QString::fromUtf8(title)); }; };
    // An answer is shown once its text is there and its progress alert has gone.
    auto text = [this, &ui](const char *name, QString value) {
        return [this, &ui, name, value] {
            return ui.textOf(QString::fromLatin1(name)) == value
                && m_client.delegate().overlays()->shownAlerts().isEmpty();
        };
    };
    for (int round = 0; round < rounds; ++round) {
        // Opening lists, and back.
        measure("open a category list (home tile)", "mosaicButton2", screen("套餐资费"));
        measure("open a sub-list (table row)", "busiRow0", screen("基础套餐"));
        measure("open a business (recommendation)", "busiRow1", screen("业务推荐"));
        measure("back", "backButton", screen("基础套餐"));
        measure("back", "backButton", screen("套餐资费"));
        measure("back", "backButton", screen("荐宝通"));

        // Tab switches.
        measure("tab switch to the account tab", "tabButton1", screen("我的荐宝通"));
        if (round == 0) {
            // Login, from the account tab's sheet.
            measure(
                "row needing a login (sheet)", "userRow0", text("sheetTitle", "该功能需要登录后才能查看"));
            measure("open the login screen", "sheetButton0", screen("用户登录"));
            ui.typeInto("userPhoneText", ServiceProcess::demoPhone());
            ui.typeInto("userPwdText", ServiceProcess::demoPassword());
            measure("login (answer, credentials saved)", "rightBarButton", screen("我的荐宝通"));
        }
        measure(
            "personal information (answer shown)", "userRow0", text("valueLabel1", QStringLiteral("王晓明")));
        m_client.delegate().userNaviController()->popViewControllerAnimated(false);
        QVERIFY(UiThreadGaps::runUntil(screen("我的荐宝通"), answerWaitMs));
        measure("open the records screen", "userRow2", screen("推荐记录"));
        measure(
            "records query (answer shown)", "rightBarButton", text("resultMonths0", BRISAUtil::lastMonth()));
        m_client.delegate().userNaviController()->popViewControllerAnimated(false);
        QVERIFY(UiThreadGaps::runUntil(screen("我的荐宝通"), answerWaitMs));

        measure("tab switch to the More tab", "tabButton2", screen("更多"));
        measure("version check (answer shown)", "moreRow2_1", [&ui] { return ui.canTap("alertButton0"); });
        measure("close the alert", "alertButton0", [&ui] { return !ui.findItem("alertButton0"); });

        measure("tab switch to the catalogue tab", "tabButton0", screen("荐宝通"));
        measure("open the search screen", "rightBarButton", screen("业务搜索"));
        QVERIFY(settle("searchField"));
        {
            UiThreadGaps gaps;
            gaps.start();
            // Typing: each character goes through the field (no search while typing).
            for (const QChar c : QStringLiteral("TCSL58YW"))
                ui.typeInto("searchField", QString(c));
            const double gap = gaps.stop();
            const QString name = QStringLiteral("search typing (8 characters)");
            if (!m_worst.contains(name))
                m_order << name;
            m_worst[name] = std::max(m_worst.value(name), gap);
        }
        measure("back", "backButton", screen("荐宝通"));
    }
}

void MeasureUiGaps::searchOnALargeCatalogue()
{
    // The search key on a 20,000-entry catalogue (19,980 businesses), installed before start.
    QVERIFY(m_client.start(ClientShell::DataFolder::Fresh, [] {
        SqliteUtil store;
        store.createDatabase();
        QJsonArray list;
        for (int i = 0; i < 20000; ++i) {
            const bool category = i < 20;
            list.append(QJsonObject { { "id", i + 1 }, { "busiName", QStringLiteral("业务名称%1").arg(i) },
                { "busiCode", category ? QString() : QStringLiteral("C%1").arg(i) }, { "busiIcon", "" },
                { "busiAlias", QStringLiteral("YWMC%1").arg(i) }, { "busiDesc", "" },
                { "busiMoney", "5元/月" }, { "isLeaf", category ? 0 : 1 },
                { "parentId", category ? 0 : i % 20 + 1 } });
        }
        store.updateBusiInfos(list);
    }));
    QuickTestWindow &ui = m_client.app().ui();
    QVERIFY(UiThreadGaps::runUntil([this] { return onScreen(QStringLiteral("荐宝通")); }, answerWaitMs));
    for (int round = 0; round < rounds; ++round) {
        measure("open the search screen (20,000 entries)", "rightBarButton",
            [this] { return onScreen(QStringLiteral("业务搜索")); });
        QVERIFY(settle("searchField"));
        for (const char *typed : { "", "YWMC1999", "业务名称1" }) {
            ui.typeInto("searchField", QString::fromUtf8(typed));
            UiThreadGaps gaps;
            gaps.start();
            QTest::keyClick(ui.window(), Qt::Key_Return);
            QVERIFY(UiThreadGaps::runUntil(
                [&ui] { return ui.findItem("searchTable") != nullptr; }, answerWaitMs));
            UiThreadGaps::runUntil([] { return false; }, 100); // the results drawn
            const double gap = gaps.stop();
            const QString name
                = QStringLiteral("search key, \"%1\" (20,000 entries)").arg(QString::fromUtf8(typed));
            if (!m_worst.contains(name))
                m_order << name;
            m_worst[name] = std::max(m_worst.value(name), gap);
            QVERIFY(settle("searchField"));
            ui.tapItem("searchField");
            for (int i = 0; i < 12; ++i)
                QTest::keyClick(ui.window(), Qt::Key_Backspace);
        }
        measure("back", "backButton", [this] { return onScreen(QStringLiteral("荐宝通")); });
    }
}

int main(int argc, char **argv)
{
    // As installed: debug lines off.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    return ServiceProcess::runTests(
        argc, argv, [] { return new MeasureUiGaps; }, QuickTestWindow::useSoftwareRendering);
}

#include "brisa_ui_gaps.moc"
