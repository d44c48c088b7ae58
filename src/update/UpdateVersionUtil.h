#pragma once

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
// finds, also when nothing is newer or the network fails.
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
    void installCatalogue(const std::optional<QString> &decrypted);
    void installHotList(const std::optional<QString> &decrypted);

    ProgressRequest *m_request;
    int m_tagmun = VersionCheck;
    bool m_cometag = false;
};
