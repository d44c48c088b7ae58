#pragma once

#include <QNetworkInformation>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// Where the device's route state comes from: the system's network information, or a source
// a test feeds. A source reports each change of route once, with routeChanged().
class NetworkRouteSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // False when the source cannot watch anything (no backend); it then never reports.
    virtual bool start() = 0;
    virtual QNetworkInformation::Reachability reachability() const = 0;
    virtual QNetworkInformation::TransportMedium transportMedium() const = 0;

signals:
    void routeChanged();
};

// Watches the device's routes and calls its handler on every reported change (never for the
// state found at start). The process has one, made by BRISAUtil::checkNetWork().
class NetworkStatusMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Route { Cellular, OtherReachable, NotReachable };
    Q_ENUM(Route)

    explicit NetworkStatusMonitor(std::unique_ptr<NetworkRouteSource> source, QObject *parent = nullptr);
    ~NetworkStatusMonitor() override;

    // Starts watching; false (quietly) when the routes cannot be watched on this device.
    bool start(std::function<void(NetworkStatusMonitor *)> changeHandler);

    // Cellular when reachable through the cellular data network; otherwise reachable on any
    // other medium; else not reachable (an unknown state counts as not reachable).
    Route currentRoute() const;
    static Route classify(
        QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium);

    NetworkRouteSource *source() const { return m_source.get(); }

    // The monitor of BRISAUtil::checkNetWork(), or nullptr before it ran.
    static NetworkStatusMonitor *processMonitor();
    static void setProcessMonitor(NetworkStatusMonitor *monitor);

    // What checkNetWork() watches: the system's routes, unless a test has put in its own
    // source factory (nullptr restores the system's).
    static std::unique_ptr<NetworkRouteSource> createRouteSource();
    static void setRouteSourceFactoryForTesting(std::function<std::unique_ptr<NetworkRouteSource>()> factory);

private:
    std::unique_ptr<NetworkRouteSource> m_source;
    std::function<void(NetworkStatusMonitor *)> m_changeHandler;
};
