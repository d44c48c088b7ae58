#include "app/NetworkStatusMonitor.h"

#include "app/BRISAUtil.h"
#include "app/NetworkStatusMonitorSystemSource.h"
#include "app/toolkit/AlertView.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetworkStatus, "brisa.network")

namespace {

QPointer<NetworkStatusMonitor> &processMonitorSlot()
{
    static QPointer<NetworkStatusMonitor> monitor;
    return monitor;
}

std::function<std::unique_ptr<NetworkRouteSource>()> &routeSourceFactory()
{
    static std::function<std::unique_ptr<NetworkRouteSource>()> factory;
    return factory;
}

} // namespace

NetworkStatusMonitor::NetworkStatusMonitor(std::unique_ptr<NetworkRouteSource> source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{ }

NetworkStatusMonitor::~NetworkStatusMonitor() = default;

bool NetworkStatusMonitor::start(std::function<void(NetworkStatusMonitor *)> changeHandler)
{
    m_changeHandler = std::move(changeHandler);
    if (!m_source || !m_source->start())
        return false;
    connect(m_source.get(), &NetworkRouteSource::routeChanged, this, [this] {
        if (m_changeHandler)
            m_changeHandler(this);
    });
    return true;
}

NetworkStatusMonitor::Route NetworkStatusMonitor::currentRoute() const
{
    if (!m_source)
        return Route::NotReachable;
    return classify(m_source->reachability(), m_source->transportMedium());
}

NetworkStatusMonitor::Route NetworkStatusMonitor::classify(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium)
{
    using Reachability = QNetworkInformation::Reachability;
    if (reachability == Reachability::Unknown || reachability == Reachability::Disconnected)
        return Route::NotReachable;
    if (medium == QNetworkInformation::TransportMedium::Cellular)
        return Route::Cellular;
    return Route::OtherReachable;
}

NetworkStatusMonitor *NetworkStatusMonitor::processMonitor()
{
    return processMonitorSlot();
}

void NetworkStatusMonitor::setProcessMonitor(NetworkStatusMonitor *monitor)
{
    processMonitorSlot() = monitor;
}

std::unique_ptr<NetworkRouteSource> NetworkStatusMonitor::createRouteSource()
{
    if (routeSourceFactory())
        return routeSourceFactory()();
    return std::make_unique<NetworkStatusMonitorSystemSource>();
}

void NetworkStatusMonitor::setRouteSourceFactoryForTesting(
    std::function<std::unique_ptr<NetworkRouteSource>()> factory)
{
    routeSourceFactory() = std::move(factory);
}

// The network-status operations of the shared helpers live here, next to the monitor.

void BRISAUtil::checkNetWork()
{
    if (NetworkStatusMonitor::processMonitor())
        return;
    // Lives as long as the application; it is never stopped.
    auto *monitor
        = new NetworkStatusMonitor(NetworkStatusMonitor::createRouteSource(), QCoreApplication::instance());
    NetworkStatusMonitor::setProcessMonitor(monitor);
    if (!monitor->start(&BRISAUtil::updateAvailability))
        qCDebug(lcNetworkStatus, "no network information on this device: route changes go unannounced");
}

void BRISAUtil::updateAvailability(NetworkStatusMonitor *monitor)
{
    if (!monitor)
        return;
    switch (monitor->currentRoute()) {
    case NetworkStatusMonitor::Route::Cellular:
        showAlertDialog({}, QStringLiteral("数据2G/3G网络完成链接"))->setTag(99);
        break;
    case NetworkStatusMonitor::Route::OtherReachable:
        showAlertDialog({}, QStringLiteral("WIFI网络完成链接"))->setTag(88);
        break;
    case NetworkStatusMonitor::Route::NotReachable:
        showAlertDialog({}, QStringLiteral("网络无法链接"));
        break;
    }
}
