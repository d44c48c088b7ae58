#pragma once

#include "NetworkStatusMonitor.h"

#include <QTimer>

// The system's view of the device's routes (QNetworkInformation). It watches the device's
// routes as a whole, not one host. The backend's separate reachability and medium signals of
// one change are merged into one report. Without a backend it stays silent.
class NetworkStatusMonitorSystemSource : public NetworkRouteSource
{
    Q_OBJECT

public:
    explicit NetworkStatusMonitorSystemSource(QObject *parent = nullptr);

    bool start() override;
    QNetworkInformation::Reachability reachability() const override;
    QNetworkInformation::TransportMedium transportMedium() const override;

private:
    void noteChange();
    void reportIfChanged();

    QTimer m_merge;
    QNetworkInformation::Reachability m_reportedReachability = QNetworkInformation::Reachability::Unknown;
    QNetworkInformation::TransportMedium m_reportedMedium = QNetworkInformation::TransportMedium::Unknown;
};
