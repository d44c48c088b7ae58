#pragma once

#include "ServiceOperations.h"
#include "WebServiceUtil.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// One remote call at a time for its owner (the parent): posts the request, collects the
// answer body in responseSOAPData and ends with exactly one of finished() or failed().
// Leaving a screen does not cancel the call; destroying the owner aborts it silently.
class SoapConnection : public QObject
{
    Q_OBJECT
public:
    explicit SoapConnection(QObject *owner = nullptr);
    ~SoapConnection() override;

    // Builds the envelope and request for the service endpoint and starts the call. False
    // (logged) when a call is already in flight or the request cannot be sent.
    bool start(const ServiceCall &call);
    bool start(const SoapRequest &request);

    bool busy() const { return !m_reply.isNull(); }
    // For an owner that must refuse a second call before it changes any state of its own: true
    // while a call is in flight, logged as a call that cannot start.
    bool refusesWhileBusy() const;
    // The log line of a call that cannot start.
    static void logNotStarted();
    // The answer body received so far for the call in flight.
    const QByteArray &responseSOAPData() const { return m_responseSOAPData; }

    // The connection writes the log lines of every call; owners only choose among them.
    void setLogsSuccess(bool logs) { m_logsSuccess = logs; }
    // A failed call logs "ERROR: <description>", or the fixed "ERROR with theConenction".
    enum class FailureLine { Described, Fixed };
    void setFailureLine(FailureLine line) { m_failureLine = line; }
    // Longest time without any byte moving; 0 keeps the request's own time-out.
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    // Fewer than `bytes` answer bytes within one window of `windowMs` fails the call.
    void setRateFloor(qint64 bytes, int windowMs);
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

    static constexpr qint64 defaultFloorBytes = 1024;
    static constexpr int defaultFloorWindowMs = 10000;
    static constexpr qint64 defaultMaxAnswerBytes = qint64 { 64 } * 1024 * 1024;

    // The process-wide network access, created on first use and owned by the application.
    static QNetworkAccessManager &networkAccess();

signals:
    // Whatever the HTTP status: the whole body.
    void finished(const QByteArray &responseSOAPData);
    void failed(const QString &errorDescription);

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onReplyFinished();
    void checkRateFloor();
    // Moves what has arrived into the buffer; false when the call ended over the size cap.
    bool takeAvailable();
    bool exceedsCap(qint64 bytes) const { return bytes > m_maxAnswerBytes; }
    QString tooLargeDescription() const;
    // Ends the call in the failure path with a description of our own.
    void abortWith(const QString &description);
    void detachReply();
    void emitFailed(const QString &description);

    QPointer<QNetworkReply> m_reply;
    QByteArray m_responseSOAPData;
    QTimer m_floorTimer;
    bool m_sawHeaders = false;
    qint64 m_windowStartBytes = 0;
    qint64 m_receivedBytes = 0;
    bool m_logsSuccess = true;
    FailureLine m_failureLine = FailureLine::Described;
    int m_idleTimeoutMs = 0;
    int m_effectiveIdleMs = 0;
    qint64 m_floorBytes = defaultFloorBytes;
    int m_floorWindowMs = defaultFloorWindowMs;
    qint64 m_maxAnswerBytes = defaultMaxAnswerBytes;
};
