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
        dismissProgress(true);
        emit finished(responseSOAPData);
    });
    connect(m_connection, &SoapConnection::failed, this, [this](const QString &errorDescription) {
        dismissProgress(true);
        emit failed(errorDescription);
    });
}

ProgressRequest::~ProgressRequest()
{
    // The call goes with its owner and no answer will come: an alert without buttons left
    // up would block the whole app.
    dismissProgress(false);
}

bool ProgressRequest::busy() const
{
    return m_connection->busy();
}

bool ProgressRequest::refusesWhileBusy() const
{
    return m_connection->refusesWhileBusy();
}

bool ProgressRequest::start(const ServiceCall &call, const QString &progressText)
{
    if (refusesWhileBusy())
        return false;
    if (m_order == AlertOrder::BeforeStart)
        showProgress(progressText);
    if (!m_connection->start(call)) {
        dismissProgress(true);
        return false;
    }
    if (m_order == AlertOrder::AfterStart)
        showProgress(progressText);
    return true;
}

void ProgressRequest::showNetworkFailure()
{
    BRISAUtil::showAlertDialog(QString(), QString::fromUtf8(networkFailureMessage));
}

void ProgressRequest::showProgress(const QString &progressText)
{
    if (!progressText.isEmpty())
        m_progressAlert = BRISAUtil::showHUD(progressText);
}

void ProgressRequest::dismissProgress(bool animated)
{
    if (m_progressAlert)
        m_progressAlert->dismissWithClickedButtonIndex(0, animated);
    m_progressAlert.clear();
}
