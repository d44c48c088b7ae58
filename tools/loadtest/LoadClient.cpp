/*
 * Plays one simulated client: a single loop sends logins and recommendations one after the other
 * through one WireClient, times each call and files its result in an AgentOutcome. The loop starts
 * no threads, so a slow answer delays the calls behind it. Each recommendation text that was sent
 * ends up as accepted, refused or unconfirmed, which is what the storage check later compares with
 * the store.
 */
#include "LoadClient.h"

#include "WireClient.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

namespace {

constexpr int failureSamplesKept = 5;

std::int64_t microsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// Keeps only the first few texts; the callers count failures separately, so the totals stay
// complete.
void noteFailure(AgentOutcome &outcome, const QString &what)
{
    if (outcome.failureSamples.size() < failureSamplesKept)
        outcome.failureSamples.append(what);
}

QString describe(const WireClient::Answer &answer)
{
    if (!answer.answered)
        return QStringLiteral("no answer (%1)").arg(answer.failure);
    return QStringLiteral("HTTP %1, return text \"%2\"")
        .arg(answer.httpStatus)
        .arg(answer.decrypted.value_or(QStringLiteral("<not UTF-8>")).left(80));
}

void login(WireClient &client, const Agent &agent, AgentOutcome &outcome)
{
    const auto start = std::chrono::steady_clock::now();
    const WireClient::Answer answer = client.call(ServiceOperations::login(agent.phone, agent.password));
    // Recorded before the answer is judged, so failed calls count in the latencies too.
    outcome.loginMicros.push_back(microsSince(start));
    const bool accepted = answer.answered && answer.httpStatus == 200
        && ServiceOperations::loginResult(answer.decrypted).accepted;
    if (!accepted) {
        ++outcome.loginFailures;
        noteFailure(outcome, QStringLiteral("login %1: %2").arg(agent.phone, describe(answer)));
    }
}

void recommend(
    WireClient &client, const Agent &agent, const PlannedRecommendation &planned, AgentOutcome &outcome)
{
    const auto start = std::chrono::steady_clock::now();
    const WireClient::Answer answer
        = client.call(ServiceOperations::mockUpSMS(agent.phone, planned.smsContent));
    outcome.recommendMicros.push_back(microsSince(start));
    if (answer.answered && answer.httpStatus == 200 && ServiceOperations::isPlainSuccess(answer.decrypted)) {
        outcome.accepted.insert(planned.smsContent, planned.expectSucceeded);
        return;
    }
    ++outcome.recommendFailures;
    noteFailure(outcome, QStringLiteral("mockUpSMS %1: %2").arg(planned.smsContent, describe(answer)));
    // An HTTP error counts as refused like any other unsuccessful answer. Without an answer the
    // service may still have done the work, so the text must not be held against it.
    if (answer.answered)
        outcome.refused.insert(planned.smsContent);
    else
        outcome.unconfirmed.insert(planned.smsContent);
}

} // namespace

AgentOutcome LoadClient::run(const AgentWork &work, int port, const QString &endpoint, Deadline deadline)
{
    AgentOutcome outcome;
    WireClient client(port, endpoint);
    const qint64 logins = work.logins;
    const qint64 total = logins + work.recommendations.size();
    qint64 loginsDone = 0;
    qsizetype nextRecommendation = 0;
    for (qint64 step = 0; step < total; ++step) {
        // Looked at only between calls: a call under way is not cut short, and the one about to
        // start counts as not started.
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.notStarted = int(total - step);
            break;
        }
        // Logins spread evenly over the run, the first call being one.
        const qint64 loginsWanted = ((step + 1) * logins + total - 1) / total;
        // With 2 logins and 4 recommendations the wanted count over the six steps is 1, 1, 1, 2,
        // 2, 2, so steps 0 and 3 log in. It grows by at most one a step and ends at the number of
        // logins, which leaves exactly one step for each recommendation and keeps the index below
        // in range.
        if (loginsDone < loginsWanted) {
            login(client, work.agent, outcome);
            ++loginsDone;
        } else {
            recommend(client, work.agent, work.recommendations[nextRecommendation++], outcome);
        }
    }
    return outcome;
}
