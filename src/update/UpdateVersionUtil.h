#pragma once

#include "BackgroundWork.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <optional>

class AlertView;
class ProgressRequest;
class SoapConnection;
struct ServiceCall;

// Asks the service whether a newer client, catalogue or hot list exists and, when the agent
// agrees, downloads the catalogue or the hot list into the catalogue store. One instance
// serves every check of its owner; a check the agent asked for (comeTag) reports what it
// finds, also when nothing is newer or the network fails. A download is decoded and installed
// off the UI thread, under its progress alert; the outcome shows once the store has committed
// or rolled back.
class UpdateVersionUtil : public QObject
{
    Q_OBJECT

public:
    // What the request in flight is (tagmun).
    enum Request { VersionCheck = 0, CatalogueDownload = 1, HotListDownload = 2 };
    // Tags of the update alerts.
    enum AlertTag { NewClientTag = 1, NewCatalogueTag = 2, NewHotListTag = 3, ServiceErrorTag = 9 };
    // Button indexes of the update alerts.
    enum AlertButton { CancelButton = 0, UpdateButton = 1 };

    explicit UpdateVersionUtil(QObject *parent = nullptr);

    void checkVersionInfo(const QString &clientVersion, const QString &dataVersion, bool comeTag);
    void busiInfoUpdate();
    void hotBusiInfoUpdate();

    // The outcome of a check, from its decoded answer (no object: nothing newer).
    void returndata(const std::optional<QJsonObject> &answer);
    // "更新内容:…\n新版本号:…\n更新时间:…" of an update's description.
    static QString detailReturnInfo(const QJsonValue &phoneUpdateCfg);
    // An update alert with "取消" and "更新", answered by alertView().
    AlertView *updateAlertView(const QString &title, const QString &message, int tag);
    void alertView(AlertView *alertView, int buttonIndex);

    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);

    // A request in flight or a download being installed: a new check or download is refused.
    bool busy() const;
    // Waits until a download being installed has committed or rolled back (its outcome still
    // comes through the event loop).
    void waitForInstall();

    int tagmun() const { return m_tagmun; }
    bool cometag() const { return m_cometag; }
    AlertView *updateAlert() const;
    SoapConnection *connection() const;
    const QByteArray &responseSOAPData() const;

    static constexpr const char *progressMessage = "数据请求中，请稍候...";

private:
    bool refusesWhileBusy() const;
    // A check the agent did not ask for runs without a progress alert.
    void startRequest(const ServiceCall &call, bool withProgress);
    // Decodes the answer and replaces the catalogue or the hot list, off the UI thread.
    void installCatalogue(const QByteArray &responseSOAPData);
    void installHotList(const QByteArray &responseSOAPData);
    void showInstalled(bool installed, bool savesVersionFirst);

    ProgressRequest *m_request;
    // Goes before the request and the alerts (children): waits for an install under way.
    BackgroundWork m_work { this };
    int m_tagmun = VersionCheck;
    bool m_cometag = false;
};
