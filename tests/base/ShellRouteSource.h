#pragma once

#include "NetworkStatusMonitor.h"

#include <functional>

// A route source the test drives: report() changes the route and reports it once, as the
// system does on a change of network.
class ShellRouteSource : public NetworkRouteSource
{
    Q_OBJECT

public:
    using Reachability = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;

    bool start() override
    {
        ++starts;
        if (onStart)
            onStart();
        return startSucceeds;
    }
    Reachability reachability() const override { return m_reachability; }
    Medium transportMedium() const override { return m_medium; }

    void report(Reachability reachability, Medium medium)
    {
        m_reachability = reachability;
        m_medium = medium;
        emit routeChanged();
    }

    bool startSucceeds = true;
    int starts = 0;
    std::function<void()> onStart;

private:
    Reachability m_reachability = Reachability::Online;
    Medium m_medium = Medium::WiFi;
};
