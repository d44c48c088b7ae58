/*
 * Asks xdg-mime in a child process which application handles "sms:" URLs and keeps the answer.
 * refresh() and canSendText() begin a query through startQuery(); its end, failed start or timeout
 * all lead to settle(), which stores the answer and either starts the follow-up query or emits
 * answered(). At most one query is current, and m_query is non-null exactly while it runs.
 */
#include "SmsCapability.h"

#include "ToolkitLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>

#include <utility>

SmsCapability &SmsCapability::instance()
{
    static QPointer<SmsCapability> shared;
    // The application owns the object, so the QPointer turns null with it and a later call makes a
    // new one.
    if (shared.isNull()) {
        Q_ASSERT(QCoreApplication::instance()
            && QThread::currentThread() == QCoreApplication::instance()->thread());
        shared = new SmsCapability(QCoreApplication::instance());
    }
    return *shared;
}

SmsCapability::SmsCapability(QObject *parent)
    : QObject(parent)
{
    m_queryDeadline.setSingleShot(true);
    connect(&m_queryDeadline, &QTimer::timeout, this, &SmsCapability::queryTimedOut);
}

void SmsCapability::refresh()
{
    if (m_query) {
        m_askAgain = true;
        return;
    }
    startQuery();
}

bool SmsCapability::canSendText()
{
    if (!m_query && !m_answer)
        startQuery();
    // A failed start may already have settled the query, and then there is nothing to wait for.
    if (m_query) {
        QEventLoop wait;
        connect(this, &SmsCapability::answered, &wait, &QEventLoop::quit);
        // m_queryDeadline restarts with each query, so it alone would let a tap wait for two: up
        // to 5000 ms for the first and 5000 ms for its follow-up.
        QTimer::singleShot(m_queryTimeoutMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        // The tap's wait is the bound, also for a query that followed another.
        if (m_query) {
            // Cleared first, or settle() would start another query instead of ending with an
            // answer.
            m_askAgain = false;
            queryTimedOut();
        }
    }
    return m_answer.value_or(false);
}

void SmsCapability::startQuery()
{
    m_askAgain = false;
    m_query = new QProcess(this);
    connect(m_query, &QProcess::finished, this, &SmsCapability::queryFinished);
    // QProcess emits no finished() when the program cannot start, so this case needs its own way
    // to settle(). Other errors are left to finished() or the deadline.
    connect(m_query, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            queryFailedToStart();
    });
    m_queryDeadline.start(m_queryTimeoutMs);
    m_query->start(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/sms") });
}

void SmsCapability::queryFinished()
{
    const bool answeredWell = m_query->exitStatus() == QProcess::NormalExit && m_query->exitCode() == 0;
    const QString handler = QString::fromUtf8(m_query->readAllStandardOutput()).trimmed();
    // A clean exit that prints no desktop entry also counts as no.
    settle(answeredWell && handler.endsWith(QLatin1String(".desktop")));
}

void SmsCapability::queryFailedToStart()
{
    qCWarning(lcToolkit, "canSendText: xdg-mime is not available");
    settle(false);
}

void SmsCapability::queryTimedOut()
{
    qCWarning(lcToolkit, "canSendText: xdg-mime did not answer");
    // An answer given before stays; the system was only slow this time.
    settle(m_answer.value_or(false));
}

void SmsCapability::settle(bool answer)
{
    m_queryDeadline.stop();
    QProcess *query = std::exchange(m_query, nullptr);
    // A process killed below still emits finished() later; connected, it would reach
    // queryFinished() when m_query is null or already belongs to the next query.
    query->disconnect(this);
    if (query->state() == QProcess::NotRunning) {
        query->deleteLater();
    } else {
        // Given up: it goes once it has been reaped.
        connect(query, &QProcess::finished, query, &QObject::deleteLater);
        query->kill();
    }
    m_answer = answer;
    // answered() is held back until the follow-up ends, so a waiting canSendText() gets the newer
    // answer.
    if (m_askAgain) {
        startQuery();
        return;
    }
    emit answered(answer);
}
