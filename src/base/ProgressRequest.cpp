#include "ProgressRequest.h"

#include "AlertView.h"
#include "BRISAUtil.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

ProgressRequest::ProgressRequest(AlertOrder order, QObject *owner)
    : QObject(owner)
    , m_order(order)
    , m_connection(new SoapConnection(this))
{
    connect(m_connection, &SoapConnection::finished, this, [this](const QByteArray &responseSOAPData) {
        if (m_end == ProgressEnd::ByOwner)
            m_awaitingOwner = true;
        else
            dismissProgress();
        emit finished(responseSOAPData);
    });
    connect(m_connection, &SoapConnection::failed, this, [this](const QString &errorDescription) {
        dismissProgress();
        emit failed(errorDescription);
    });
}

bool ProgressRequest::busy() const
{
    return m_awaitingOwner || m_connection->busy();
}

bool ProgressRequest::refusesWhileBusy() const
{
    if (!m_awaitingOwner)
        return m_connection->refusesWhileBusy();
    SoapConnection::logNotStarted();
    return true;
}

bool ProgressRequest::start(const ServiceCall &call, const QString &progressText, ProgressEnd end)
{
    if (refusesWhileBusy())
        return false;
    m_end = end;
    if (m_order == AlertOrder::BeforeStart)
        showProgress(progressText);
    if (!m_connection->start(call)) {
        dismissProgress();
        return false;
    }
    if (m_order == AlertOrder::AfterStart)
        showProgress(progressText);
    return true;
}

void ProgressRequest::closeProgress()
{
    m_awaitingOwner = false;
    dismissProgress();
}

void ProgressRequest::showNetworkFailure()
{
    BRISAUtil::showAlertDialog(QString(), QString::fromUtf8(networkFailureMessage));
}

void ProgressRequest::showProgress(const QString &progressText)
{
    // This request goes with its owner, and no answer comes then to close the alert: an
    // alert without buttons left up would block the whole app, so it goes with this request.
    if (!progressText.isEmpty())
        m_progressAlert = BRISAUtil::showHUD(progressText, this);
}

void ProgressRequest::dismissProgress()
{
    if (m_progressAlert)
        m_progressAlert->dismissWithClickedButtonIndex(0, true);
    // Cleared at once because the dismissed alert may exist a little longer, while progressAlert()
    // must already be null.
    m_progressAlert.clear();
}
