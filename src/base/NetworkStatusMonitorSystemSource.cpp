/*
 * Watches QNetworkInformation and reports a route change once per settled difference. Both of its
 * change signals lead to noteChange, which starts a timer; when that fires, reportIfChanged
 * compares the current state with the last reported pair and emits routeChanged only if they
 * differ.
 */
#include "NetworkStatusMonitorSystemSource.h"

NetworkStatusMonitorSystemSource::NetworkStatusMonitorSystemSource(QObject *parent)
    : NetworkRouteSource(parent)
{
    m_merge.setSingleShot(true);
    // With interval 0 the timer fires when control returns to the event loop, after signals
    // emitted back to back have all arrived.
    m_merge.setInterval(0);
    connect(&m_merge, &QTimer::timeout, this, &NetworkStatusMonitorSystemSource::reportIfChanged);
}

bool NetworkStatusMonitorSystemSource::start()
{
    // instance() is null until a backend is loaded. Only reachability is demanded, so a backend
    // that cannot tell the medium is accepted too.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QNetworkInformation *information = QNetworkInformation::instance();
    // The state found at start becomes the baseline, so it is not itself reported as a change.
    m_reportedReachability = information->reachability();
    m_reportedMedium = information->transportMedium();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
        &NetworkStatusMonitorSystemSource::noteChange);
    connect(information, &QNetworkInformation::transportMediumChanged, this,
        &NetworkStatusMonitorSystemSource::noteChange);
    return true;
}

QNetworkInformation::Reachability NetworkStatusMonitorSystemSource::reachability() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    return information ? information->reachability() : QNetworkInformation::Reachability::Unknown;
}

QNetworkInformation::TransportMedium NetworkStatusMonitorSystemSource::transportMedium() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    return information ? information->transportMedium() : QNetworkInformation::TransportMedium::Unknown;
}

// Restarting a running timer leaves one timeout pending, so two signals in a row give one
// comparison.
void NetworkStatusMonitorSystemSource::noteChange()
{
    // The backend tells reachability and medium apart; wait for the rest of the same change.
    m_merge.start();
}

void NetworkStatusMonitorSystemSource::reportIfChanged()
{
    const auto nowReachable = reachability();
    const auto nowMedium = transportMedium();
    // A state that changed and went back before the timer fired ends here without a report.
    if (nowReachable == m_reportedReachability && nowMedium == m_reportedMedium)
        return;
    m_reportedReachability = nowReachable;
    m_reportedMedium = nowMedium;
    emit routeChanged();
}
