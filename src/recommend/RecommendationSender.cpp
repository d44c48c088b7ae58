/*
 * Ties one SOAP connection to one progress alert: send() puts the alert up and starts the request,
 * and either outcome of the connection takes it down and is then passed on as this object's own
 * signal.
 */
#include "RecommendationSender.h"

#include "AlertView.h"
#include "BRISAUtil.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

RecommendationSender::RecommendationSender(QObject *owner)
    : QObject(owner)
    , m_connection(new SoapConnection(this))
{
    connect(m_connection, &SoapConnection::finished, this, [this](const QByteArray &responseSOAPData) {
        dismissProgress();
        emit finishedLoading(responseSOAPData);
    });
    connect(m_connection, &SoapConnection::failed, this, [this](const QString &errorDescription) {
        dismissProgress();
        emit failedWithError(errorDescription);
    });
}

bool RecommendationSender::busy() const
{
    return m_connection->busy();
}

void RecommendationSender::send(
    const QString &opPhone, const QString &smsContent, const QString &progressText)
{
    // The alert is stored before start() runs, so an outcome can find it to dismiss. Only one is
    // remembered, so callers check busy() before sending.
    m_progressAlert = BRISAUtil::showHUD(progressText, this);
    if (!m_connection->start(ServiceOperations::mockUpSMS(opPhone, smsContent)))
        dismissProgress();
}

void RecommendationSender::dismissProgress()
{
    if (m_progressAlert)
        m_progressAlert->dismissWithClickedButtonIndex(0, true);
    // Makes progressAlert() null at once, even if the dismissed alert object still exists.
    m_progressAlert.clear();
}
