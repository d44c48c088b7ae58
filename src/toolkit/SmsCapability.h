#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QProcess;

// Whether the system has an application for "sms:" URLs: on Linux, xdg-mime names a desktop
// entry for x-scheme-handler/sms. Asking starts a process that takes a while, so it is asked
// in the background whenever a screen that offers SMS appears (refresh), and a tap reads the
// answer (canSendText). One owner for the process, made on first use on the main thread.
class SmsCapability : public QObject
{
    Q_OBJECT

public:
    static SmsCapability &instance();

    // Asks again in the background. While a query runs, one more follows it, so the answer
    // reflects the system as it is now.
    void refresh();

    // The answer. While a query runs, waits for it, at most queryTimeoutMs, with the event
    // loop running (timers, network, painting) but user input held back until the answer is
    // in, so a second tap cannot act meanwhile; a wait cut short keeps the previous answer.
    // Asks first when nothing was ever asked.
    bool canSendText();

    bool isQuerying() const { return m_query != nullptr; }

    static constexpr int defaultQueryTimeoutMs = 5000;
    // How long a query may take before it is given up (tests shorten it).
    void setQueryTimeoutMs(int ms) { m_queryTimeoutMs = ms; }

signals:
    // A query has ended and none follows it.
    void answered(bool canSendText);

private:
    explicit SmsCapability(QObject *parent);
    void startQuery();
    void queryFinished();
    void queryFailedToStart();
    void queryTimedOut();
    void settle(bool answer);

    QProcess *m_query = nullptr;
    QTimer m_queryDeadline;
    bool m_askAgain = false;
    int m_queryTimeoutMs = defaultQueryTimeoutMs;
    std::optional<bool> m_answer;
};
