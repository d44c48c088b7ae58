#pragma once

#include "AlertView.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class SoapConnection;
struct ServiceCall;

// One remote call at a time for its owner (the parent), with the progress alert that covers
// the screen while it runs. The alert is gone before finished() or failed() arrives, and it
// goes soon after this object: an owner destroyed before its answer came leaves no alert.
class ProgressRequest : public QObject
{
    Q_OBJECT
public:
    // When the progress alert comes relative to starting the call. BeforeStart: a call that
    // cannot start shows the alert and takes it away at once. AfterStart: only a call that
    // is under way shows one.
    enum class AlertOrder { BeforeStart, AfterStart };
    // When the progress alert goes after an answer came. WithAnswer: before finished() is
    // emitted. ByOwner: it stays up through finished() until the owner has acted on the answer
    // (work off the UI thread) and calls closeProgress(); meanwhile the request counts as busy.
    // A failure always takes it away before failed().
    enum class ProgressEnd { WithAnswer, ByOwner };

    ProgressRequest(AlertOrder order, QObject *owner);

    SoapConnection *connection() const { return m_connection; }
    // A call in flight, or an answer whose owner has not closed the progress alert yet.
    bool busy() const;
    // True (logged as a call that cannot start) while a call is in flight.
    bool refusesWhileBusy() const;
    // The progress alert of the call in flight; null otherwise.
    AlertView *progressAlert() const { return m_progressAlert; }

    // Starts `call` with `progressText` as its progress alert (none when the text is empty).
    // False when the call cannot start (logged by the connection): no alert is left and no
    // signal follows. A call in flight is refused before any alert is touched.
    bool start(
        const ServiceCall &call, const QString &progressText, ProgressEnd end = ProgressEnd::WithAnswer);
    // Ends an answer started with ProgressEnd::ByOwner: the progress alert goes.
    void closeProgress();

    // The standard message for a call that failed in transport, without a title.
    static void showNetworkFailure();
    static constexpr const char *networkFailureMessage = "数据请求失败，\n请检查您的手机网络！";

signals:
    void finished(const QByteArray &responseSOAPData);
    void failed(const QString &errorDescription);

private:
    void showProgress(const QString &progressText);
    void dismissProgress();

    const AlertOrder m_order;
    ProgressEnd m_end = ProgressEnd::WithAnswer;
    bool m_awaitingOwner = false;
    SoapConnection *m_connection;
    QPointer<AlertView> m_progressAlert;
};
