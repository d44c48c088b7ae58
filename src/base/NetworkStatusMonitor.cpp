/*
 * Turns the reports of a route source into calls of one handler. The monitor owns its source and
 * keeps no route of its own: currentRoute asks the source each time and classify reduces the
 * answer to three cases. Two process-wide slots sit beside it, one for the shared monitor and one
 * for a factory that can replace the system source.
 */
#include "NetworkStatusMonitor.h"

#include "NetworkStatusMonitorSystemSource.h"

namespace {

QPointer<NetworkStatusMonitor> &processMonitorSlot()
{
    // Does not own the monitor; QPointer turns null when it is destroyed, so processMonitor never
    // returns a dangling pointer.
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
    // Connected only after the source has started, so a report made during its start does not
    // reach the handler.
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
    // Tested before the medium, which may still read Cellular without a connection: Disconnected
    // with Cellular gives NotReachable, while Site with Cellular gives Cellular.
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
    // An empty std::function tests false, which is how passing nullptr brings the system source
    // back.
    if (routeSourceFactory())
        return routeSourceFactory()();
    return std::make_unique<NetworkStatusMonitorSystemSource>();
}

void NetworkStatusMonitor::setRouteSourceFactoryForTesting(
    std::function<std::unique_ptr<NetworkRouteSource>()> factory)
{
    routeSourceFactory() = std::move(factory);
}
