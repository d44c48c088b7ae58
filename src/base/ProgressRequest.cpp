/*
 * Runs a remote call through one SoapConnection and keeps a progress alert in step with it. start
 * shows the alert before or after the connection starts, as the order given at construction says.
 * Either outcome first dismisses the alert and is then passed on as this object's own signal.
 */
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
        // Dismissed before the signal, so a receiver can show its own alert or start the next call
        // without this one in the way.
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
    return m_connection->busy();
}

bool ProgressRequest::refusesWhileBusy() const
{
    return m_connection->refusesWhileBusy();
}

bool ProgressRequest::start(const ServiceCall &call, const QString &progressText)
{
    // Must come first: a refused call would otherwise overwrite or dismiss the alert of the call
    // in flight.
    if (refusesWhileBusy())
        return false;
    if (m_order == AlertOrder::BeforeStart)
        showProgress(progressText);
    if (!m_connection->start(call)) {
        // Takes away the alert of BeforeStart; with AfterStart none is up yet and this does
        // nothing.
        dismissProgress();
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
