#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class AlertView;
class SoapConnection;

// Sends one recommendation (mockUpSMS) at a time for a recommendation screen, with the
// progress alert that covers the screen while it runs. The alert is gone before either
// signal arrives.
class RecommendationSender : public QObject
{
    Q_OBJECT
public:
    explicit RecommendationSender(QObject *owner);

    bool busy() const;
    SoapConnection *connection() const { return m_connection; }
    // The progress alert of the request in flight; null otherwise.
    AlertView *progressAlert() const { return m_progressAlert; }

    // Shows `progressText` as the progress alert and starts the request; when it cannot be
    // started (already logged by the connection) the alert goes again and nothing is told.
    void send(const QString &opPhone, const QString &smsContent, const QString &progressText);

signals:
    void finishedLoading(const QByteArray &responseSOAPData);
    void failedWithError(const QString &errorDescription);

private:
    void dismissProgress();

    SoapConnection *m_connection;
    QPointer<AlertView> m_progressAlert;
};
