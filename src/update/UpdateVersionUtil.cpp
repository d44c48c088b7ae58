#include "UpdateVersionUtil.h"

#include "AlertView.h"
#include "AnswerDecoder.h"
#include "BRISAUtil.h"
#include "CatalogueLog.h"
#include "JsonScalars.h"
#include "KeyChainUtil.h"
#include "ProgressRequest.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "SqliteUtil.h"

#include <QJsonDocument>

namespace {

const QString promptTitle = QStringLiteral("提示");

// A value without a text form becomes empty text, so its label in the alert stands alone.
QString shownText(const QJsonValue &value)
{
    return JsonScalars::textOf(value).value_or(QString());
}

// The data version is the time stamp of the install, not a value from the answer.
void saveDataVersion()
{
    KeyChainUtil::save(KeyChainUtil::KEY_DATA_VERSION, BRISAUtil::getTimeStamp());
}

// The decrypted `return` text of an answer, logged with the answer and the JSON it holds. Runs
// on the thread that decodes: a download's answer is megabytes.
std::optional<QString> decryptedAnswer(const QByteArray &responseSOAPData)
{
    qCDebug(lcCatalogue, "theXML-->%s", qUtf8Printable(QString::fromUtf8(responseSOAPData)));
    std::optional<QString> decrypted = AnswerDecoder::decryptedReturn(responseSOAPData);
    if (lcCatalogue().isDebugEnabled()) {
        const std::optional<QJsonValue> json = ServiceOperations::jsonOf(decrypted);
        const QByteArray shown = !json ? QByteArray("(null)")
            : json->isArray()          ? QJsonDocument(json->toArray()).toJson(QJsonDocument::Compact)
                                       : QJsonDocument(json->toObject()).toJson(QJsonDocument::Compact);
        qCDebug(lcCatalogue, "returnDic-->%s", shown.constData());
    }
    return decrypted;
}

} // namespace

UpdateVersionUtil::UpdateVersionUtil(QObject *parent)
    : QObject(parent)
    // The progress alert comes first; a request that cannot start takes it away again.
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::BeforeStart, this))
{
    // connection() reads m_request, so these settings must follow its creation.
    connection()->setLogsSuccess(false);
    connection()->setFailureLine(SoapConnection::FailureLine::Fixed);
    connect(m_request, &ProgressRequest::finished, this, &UpdateVersionUtil::connectionDidFinishLoading);
    connect(m_request, &ProgressRequest::failed, this, &UpdateVersionUtil::connectionDidFailWithError);
}

AlertView *UpdateVersionUtil::updateAlert() const
{
    return m_request->progressAlert();
}

SoapConnection *UpdateVersionUtil::connection() const
{
    return m_request->connection();
}

bool UpdateVersionUtil::busy() const
{
    return m_request->busy();
}

void UpdateVersionUtil::waitForInstall()
{
    m_work.waitForDone();
}

const QByteArray &UpdateVersionUtil::responseSOAPData() const
{
    return connection()->responseSOAPData();
}

void UpdateVersionUtil::checkVersionInfo(
    const QString &clientVersion, const QString &dataVersion, bool comeTag)
{
    // A refused call must leave m_cometag and m_tagmun alone: the answer still in flight is read
    // by them.
    if (refusesWhileBusy())
        return;
    m_cometag = comeTag;
    m_tagmun = VersionCheck;
    startRequest(ServiceOperations::queryVersionInfo(clientVersion, dataVersion), comeTag);
}

void UpdateVersionUtil::busiInfoUpdate()
{
    if (refusesWhileBusy())
        return;
    // The progress alert stays up until the download is installed.
    m_request->start(ServiceOperations::queryBusiInfo(), QString::fromUtf8(progressMessage),
        ProgressRequest::ProgressEnd::ByOwner);
}

void UpdateVersionUtil::hotBusiInfoUpdate()
{
    if (refusesWhileBusy())
        return;
    m_request->start(ServiceOperations::queryBusiHotInfo(), QString::fromUtf8(progressMessage),
        ProgressRequest::ProgressEnd::ByOwner);
}

bool UpdateVersionUtil::refusesWhileBusy() const
{
    // One request at a time, and none while a download is installed: a second one would take
    // over the first one's progress alert and request kind, leaving that alert up for good.
    return m_request->refusesWhileBusy();
}

void UpdateVersionUtil::startRequest(const ServiceCall &call, bool withProgress)
{
    m_request->start(call, withProgress ? QString::fromUtf8(progressMessage) : QString());
}

void UpdateVersionUtil::returndata(const std::optional<QJsonObject> &answer)
{
    // No answer, or a status that cannot be read, counts as 0. Any other value therefore proves
    // that the answer holds an object, which the update cases rely on when they dereference it.
    const int status = answer ? ServiceOperations::statusOf(answer->value(u"status")).value_or(0) : 0;
    switch (status) {
    case 0:
        if (m_cometag)
            BRISAUtil::showAlertDialog(promptTitle, QStringLiteral("您当前使用的已是新版本！"));
        break;
    case NewClientTag:
    case NewCatalogueTag:
    case NewHotListTag:
        // The status doubles as the alert's tag: status 2 gives NewCatalogueTag, which alertView()
        // later turns into the catalogue download.
        updateAlertView(promptTitle, detailReturnInfo(answer->value(u"phoneUpdateCfg")), status);
        break;
    default:
        // Any other status, say 7, gets ServiceErrorTag, for which the update button starts
        // nothing.
        updateAlertView(
            QStringLiteral("提示！"), QStringLiteral("系统发生异常，请稍候尝试！"), ServiceErrorTag);
        break;
    }
}

QString UpdateVersionUtil::detailReturnInfo(const QJsonValue &phoneUpdateCfg)
{
    const QJsonObject details = phoneUpdateCfg.toObject();
    // One arg() call with all three texts fills the places in a single pass, so a "%2" inside the
    // update content stays as it is.
    return QStringLiteral("更新内容:%1\n新版本号:%2\n更新时间:%3")
        .arg(shownText(details.value(u"updateContent")), shownText(details.value(u"versionCode")),
            shownText(details.value(u"releaseDate")));
}

AlertView *UpdateVersionUtil::updateAlertView(const QString &title, const QString &message, int tag)
{
    auto *alert = new AlertView(title, message, QStringLiteral("取消"), { QStringLiteral("更新") });
    alert->setTag(tag);
    // With this as context, the connection ends when either object is destroyed, so a late press
    // cannot reach a deleted receiver.
    connect(alert, &AlertView::clickedButtonAtIndex, this,
        [this, alert](int buttonIndex) { alertView(alert, buttonIndex); });
    alert->show();
    return alert;
}

void UpdateVersionUtil::alertView(AlertView *alertView, int buttonIndex)
{
    // The alert may be answered while another request runs. Testing before m_tagmun changes keeps
    // that request's answer from being installed as the wrong kind.
    if (buttonIndex != UpdateButton || refusesWhileBusy())
        return;
    switch (alertView->tag()) {
    case NewCatalogueTag:
        m_tagmun = CatalogueDownload;
        busiInfoUpdate();
        break;
    case NewHotListTag:
        m_tagmun = HotListDownload;
        hotBusiInfoUpdate();
        break;
    default:
        // A newer client is only announced; errors only inform.
        break;
    }
}

void UpdateVersionUtil::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    // The progress alert, if this request had one, is gone already.
    if (m_cometag)
        qCDebug(lcCatalogue, "来自于更新页面检测 无论是1步或2步 是需要销毁！");
    else if (m_tagmun == VersionCheck)
        qCDebug(lcCatalogue, "来自于后台检测 不需要销毁！");
    switch (m_tagmun) {
    case VersionCheck:
        returndata(ServiceOperations::objectOf(decryptedAnswer(responseSOAPData)));
        break;
    case CatalogueDownload:
        installCatalogue(responseSOAPData);
        break;
    case HotListDownload:
        installHotList(responseSOAPData);
        break;
    default:
        break;
    }
}

void UpdateVersionUtil::installCatalogue(const QByteArray &responseSOAPData)
{
    // The job runs on its own thread and gets copies: the answer and the store's path.
    m_work.run(
        [responseSOAPData, dbFilePath = SqliteUtil().dbFilePath()] {
            return SqliteUtil(dbFilePath)
                .updateBusiInfos(ServiceOperations::arrayOf(decryptedAnswer(responseSOAPData)));
        },
        [this](bool installed) { showInstalled(installed, false); });
}

void UpdateVersionUtil::installHotList(const QByteArray &responseSOAPData)
{
    m_work.run(
        [responseSOAPData, dbFilePath = SqliteUtil().dbFilePath()] {
            return SqliteUtil(dbFilePath)
                .updateHotBusiInfos(ServiceOperations::arrayOf(decryptedAnswer(responseSOAPData)));
        },
        [this](bool installed) { showInstalled(installed, true); });
}

void UpdateVersionUtil::showInstalled(bool installed, bool savesVersionFirst)
{
    m_request->closeProgress();
    if (!installed) {
        BRISAUtil::showAlertDialog(promptTitle, QStringLiteral("数据更新失败！"));
        return;
    }
    // The hot list saves its data version before the message, the catalogue after it.
    if (savesVersionFirst)
        saveDataVersion();
    BRISAUtil::showAlertDialog(promptTitle, QStringLiteral("数据更新成功！"));
    if (!savesVersionFirst)
        saveDataVersion();
}

// Only checkVersionInfo() sets m_cometag, so a failed download is reported or kept quiet according
// to the check before it.
void UpdateVersionUtil::connectionDidFailWithError(const QString &errorDescription)
{
    Q_UNUSED(errorDescription)
    // Only a check the agent asked for reports the failure.
    if (m_cometag)
        ProgressRequest::showNetworkFailure();
    else if (m_tagmun == VersionCheck)
        qCDebug(lcCatalogue, "来自于后台检测 不需要销毁！");
}
