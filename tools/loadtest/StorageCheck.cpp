/*
 * Compares what the clients were told with what the service holds, one agent at a time. The stored
 * rows come from an administration command and are matched in both directions with the texts of
 * the agent's outcome. Every instance is then asked for the monthly statistics, which must equal
 * the counts of the rows just listed. The services must still be running for this, and the agent's
 * load must be over, or the counts could move between the two steps. Disagreements are collected
 * as faults while the totals add up over the agents.
 */
#include "StorageCheck.h"

#include "ServiceRunner.h"
#include "WireClient.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr int faultsKept = 20;

// Counts come as numbers or as texts of digits.
qint64 countOf(const QJsonValue &value)
{
    // A missing value or a text that is no number counts as 0, and so shows up as a difference
    // wherever rows are stored.
    return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

} // namespace

StorageCheck::StorageCheck(const ServiceRunner &service, const QList<WireClient *> &clients,
    const QString &startMonth, const QString &endMonth)
    : m_service(service)
    , m_clients(clients)
    , m_startMonth(startMonth)
    , m_endMonth(endMonth)
{ }

// The count goes on after the list of texts is full, so it gives the true number of faults.
void StorageCheck::fault(const QString &text)
{
    ++m_faultCount;
    if (m_faults.size() < faultsKept)
        m_faults.append(text);
}

void StorageCheck::checkAgent(const Agent &agent, const AgentOutcome &outcome)
{
    const ServiceRunner::AdminResult listing
        = m_service.admin({ QStringLiteral("recommendations"), QStringLiteral("--phone"), agent.phone });
    // Without the listing there is nothing to compare with, so the statistics are not asked for
    // either.
    if (!listing.ok) {
        fault(QStringLiteral("%1: recommendations not listed: %2")
                  .arg(agent.phone, QString::fromUtf8(listing.standardError).trimmed()));
        return;
    }
    // month, outcome, SMS text, time received
    QHash<QString, int> timesStored;
    qint64 agentStored = 0;
    qint64 agentSucceeded = 0;
    for (const QByteArray &line : listing.standardOutput.split('\n')) {
        // The line break at the end of the output leaves an empty last piece.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // Such a line is left out of the counts, so it can also lead to a statistics fault further
        // down.
        if (fields.size() != 4) {
            fault(QStringLiteral("%1: unreadable listing line %2").arg(agent.phone, QString::fromUtf8(line)));
            continue;
        }
        const QString text = QString::fromUtf8(fields[2]);
        const bool succeeded = fields[1] == "succeeded";
        ++agentStored;
        agentSucceeded += succeeded ? 1 : 0;
        // Equality with 2 reports a text once however many copies there are; each copy still
        // counts as stored, as the service should count it.
        if (++timesStored[text] == 2)
            fault(QStringLiteral("%1: %2 stored more than once").arg(agent.phone, text));
        // An unconfirmed text may be stored or not, so it is only tallied. An accepted one must
        // also have the outcome the plan expected: one planned to succeed but stored as anything
        // else is a fault.
        if (outcome.refused.contains(text))
            fault(QStringLiteral("%1: %2 stored although it was refused").arg(agent.phone, text));
        else if (outcome.unconfirmed.contains(text))
            ++m_unconfirmedStored;
        else if (!outcome.accepted.contains(text))
            fault(QStringLiteral("%1: %2 stored but never sent").arg(agent.phone, text));
        else if (outcome.accepted.value(text) != succeeded)
            fault(QStringLiteral("%1: %2 stored as %3").arg(agent.phone, text, QString::fromUtf8(fields[1])));
    }
    // The other direction: the loop above sees only what is stored and cannot notice an accepted
    // text that is absent.
    for (auto it = outcome.accepted.cbegin(); it != outcome.accepted.cend(); ++it) {
        if (!timesStored.contains(it.key()))
            fault(QStringLiteral("%1: accepted %2 not stored").arg(agent.phone, it.key()));
    }
    m_stored += agentStored;
    m_storedSucceeded += agentSucceeded;

    // Logged in through the first instance only: its token must serve on every other.
    const ServiceOperations::LoginResult login = ServiceOperations::loginResult(
        m_clients.first()->call(ServiceOperations::login(agent.phone, agent.password)).decrypted);
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        const QString asked = m_clients.size() > 1 ? QStringLiteral(" (instance %1)").arg(i + 1) : QString();
        // A login that was not accepted leads to the same default value as an unanswered query,
        // and so to a fault for each instance.
        const Statistics statistics
            = login.accepted ? monthlyStatistics(agent, login.token, *m_clients[i]) : Statistics();
        if (!statistics.answered) {
            fault(QStringLiteral("%1: no monthly statistics%2").arg(agent.phone, asked));
            continue;
        }
        // All instances report on the same store, so adding up each answer would count an agent's
        // rows three times with three instances.
        if (i == 0) {
            m_countedTotal += statistics.total;
            m_countedSucceeded += statistics.succeeded;
        }
        // With 5 rows stored, 3 of them succeeded, the only answer that passes is 5 in total, 3
        // succeeded and 2 failed.
        if (statistics.total != agentStored || statistics.succeeded != agentSucceeded
            || statistics.failed != agentStored - agentSucceeded) {
            fault(QStringLiteral(
                "%1: statistics%2 count %3 (%4 succeeded, %5 failed), %6 stored (%7 succeeded)")
                      .arg(agent.phone, asked)
                      .arg(statistics.total)
                      .arg(statistics.succeeded)
                      .arg(statistics.failed)
                      .arg(agentStored)
                      .arg(agentSucceeded));
        }
    }
}

// Adds up the months from the start to the end month, because the listing it is compared with is
// not split by month.
StorageCheck::Statistics StorageCheck::monthlyStatistics(
    const Agent &agent, const QString &token, WireClient &client)
{
    Statistics statistics;
    const WireClient::Answer answer
        = client.call(ServiceOperations::queryRecommendRecords(agent.phone, m_startMonth, m_endMonth, token));
    if (!answer.answered || answer.httpStatus != 200)
        return statistics;
    statistics.answered = true;
    // Having no records is a proper answer with all counts at 0, which is right for an agent with
    // nothing stored.
    if (ServiceOperations::recordsAreEmpty(answer.decrypted))
        return statistics;
    const auto months = ServiceOperations::arrayOf(answer.decrypted);
    if (!months) {
        // An answer that is not a list is treated as none, so it is reported as missing statistics
        // and not as counts of 0.
        statistics.answered = false;
        return statistics;
    }
    for (const QJsonValue month : *months) {
        const QJsonObject record = month.toObject();
        statistics.total += countOf(record.value(QLatin1String("totalRecommend")));
        statistics.succeeded += countOf(record.value(QLatin1String("succRecommend")));
        statistics.failed += countOf(record.value(QLatin1String("failRecommend")));
    }
    return statistics;
}
