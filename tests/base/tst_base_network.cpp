// The network-status alerts: one per reported route change, none at start, told apart by the
// route: cellular first, then any other reachable route, then none.
#include "ShellRouteSource.h"

#include "AlertView.h"
#include "BRISAUtil.h"
#include "NetworkStatusMonitorSystemSource.h"
#include "ScreenOverlays.h"

#include <QPointer>
#include <QTest>

#include <memory>

using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

class TestNetworkStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachChangeShowsTheAlertOfItsRoute_data();
    void eachChangeShowsTheAlertOfItsRoute();
    void changesStackTheirAlertsAndStartShowsNone();
    void checkNetWorkStartsOneMonitorForTheProcess();
    void theSystemsRoutesShowNothingAtStart();

private:
    // A monitor over a test source, wired to the alerts as checkNetWork wires it.
    ShellRouteSource *startMonitor();

    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<NetworkStatusMonitor> m_monitor;
};

void TestNetworkStatus::init()
{
    m_overlays = std::make_unique<ScreenOverlays>();
}

void TestNetworkStatus::cleanup()
{
    m_monitor.reset();
    m_overlays.reset();
    NetworkStatusMonitor::setRouteSourceFactoryForTesting({});
}

ShellRouteSource *TestNetworkStatus::startMonitor()
{
    auto source = std::make_unique<ShellRouteSource>();
    ShellRouteSource *fed = source.get();
    m_monitor = std::make_unique<NetworkStatusMonitor>(std::move(source));
    m_monitor->start(&BRISAUtil::updateAvailability);
    return fed;
}

void TestNetworkStatus::eachChangeShowsTheAlertOfItsRoute_data()
{
    QTest::addColumn<Reachability>("reachability");
    QTest::addColumn<Medium>("medium");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tag");
    QTest::newRow("online over cellular")
        << Reachability::Online << Medium::Cellular << "数据2G/3G网络完成链接" << 99;
    QTest::newRow("online over Wi-Fi") << Reachability::Online << Medium::WiFi << "WIFI网络完成链接" << 88;
    QTest::newRow("online over Ethernet")
        << Reachability::Online << Medium::Ethernet << "WIFI网络完成链接" << 88;
    QTest::newRow("online, medium unknown")
        << Reachability::Online << Medium::Unknown << "WIFI网络完成链接" << 88;
    QTest::newRow("local network over cellular")
        << Reachability::Local << Medium::Cellular << "数据2G/3G网络完成链接" << 99;
    QTest::newRow("site network over Wi-Fi")
        << Reachability::Site << Medium::WiFi << "WIFI网络完成链接" << 88;
    QTest::newRow("disconnected, cellular radio on")
        << Reachability::Disconnected << Medium::Cellular << "网络无法链接" << 0;
    QTest::newRow("disconnected") << Reachability::Disconnected << Medium::Unknown << "网络无法链接" << 0;
    QTest::newRow("reachability unknown") << Reachability::Unknown << Medium::WiFi << "网络无法链接" << 0;
}

void TestNetworkStatus::eachChangeShowsTheAlertOfItsRoute()
{
    QFETCH(Reachability, reachability);
    QFETCH(Medium, medium);
    QFETCH(QString, message);
    QFETCH(int, tag);
    ShellRouteSource *source = startMonitor();

    source->report(reachability, medium);

    const QList<AlertView *> alerts = m_overlays->shownAlerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts[0]->title(), "提示");
    QCOMPARE(alerts[0]->message(), message);
    QCOMPARE(alerts[0]->tag(), tag);
    QCOMPARE(alerts[0]->buttonTitles(), QStringList { "确定" });
    QCOMPARE(alerts[0]->cancelButtonIndex(), 0);
}

void TestNetworkStatus::changesStackTheirAlertsAndStartShowsNone()
{
    ShellRouteSource *source = startMonitor();
    QCOMPARE(source->starts, 1);
    QVERIFY2(m_overlays->shownAlerts().isEmpty(), "the route found at start is not announced");

    source->report(Reachability::Online, Medium::Cellular);
    source->report(Reachability::Disconnected, Medium::Unknown);
    source->report(Reachability::Online, Medium::WiFi);

    QStringList messages;
    for (AlertView *alert : m_overlays->shownAlerts())
        messages.append(alert->message());
    QCOMPARE(messages, (QStringList { "数据2G/3G网络完成链接", "网络无法链接", "WIFI网络完成链接" }));

    QPointer<AlertView> top = m_overlays->shownAlerts().last();
    top->tapButton(0);
    QTRY_VERIFY(top.isNull());
    QCOMPARE(m_overlays->shownAlerts().size(), 2);
}

void TestNetworkStatus::checkNetWorkStartsOneMonitorForTheProcess()
{
    QPointer<ShellRouteSource> made;
    int sourcesMade = 0;
    NetworkStatusMonitor::setRouteSourceFactoryForTesting([&] {
        ++sourcesMade;
        auto source = std::make_unique<ShellRouteSource>();
        made = source.get();
        return source;
    });

    BRISAUtil::checkNetWork();
    BRISAUtil::checkNetWork();

    QCOMPARE(sourcesMade, 1);
    QVERIFY(NetworkStatusMonitor::processMonitor());
    QCOMPARE(NetworkStatusMonitor::processMonitor()->source(), made.data());
    QCOMPARE(made->starts, 1);
    QVERIFY(m_overlays->shownAlerts().isEmpty());
    made->report(Reachability::Online, Medium::Cellular);
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(m_overlays->shownAlerts()[0]->tag(), 99);
}

void TestNetworkStatus::theSystemsRoutesShowNothingAtStart()
{
    // Whether or not this machine has a network-information backend.
    NetworkStatusMonitor monitor(std::make_unique<NetworkStatusMonitorSystemSource>());
    int reports = 0;
    const bool watching = monitor.start([&](NetworkStatusMonitor *) { ++reports; });
    qInfo("system route information: %s", watching ? "watching" : "no backend");

    QTest::qWait(50);

    QCOMPARE(reports, 0);
    QVERIFY(m_overlays->shownAlerts().isEmpty());
}

QTEST_GUILESS_MAIN(TestNetworkStatus)
#include "tst_base_network.moc"
