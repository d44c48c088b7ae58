#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <vector>

struct Agent
{
    QString phone;
    QString password;
};

struct PlannedRecommendation
{
    QString smsContent; // unique within the run
    bool expectSucceeded = false; // how the service should count it
};

// What one simulated client does: its agent's logins and recommendations, interleaved evenly.
struct AgentWork
{
    Agent agent;
    int logins = 0;
    QList<PlannedRecommendation> recommendations;
};

struct AgentOutcome
{
    std::vector<std::int64_t> loginMicros;
    std::vector<std::int64_t> recommendMicros;
    int loginFailures = 0;
    int recommendFailures = 0;
    QStringList failureSamples; // the first few, for the report
    QHash<QString, bool> accepted; // SMS text -> expected to count as succeeded
    QSet<QString> refused; // answered, but not with "0": must not be stored
    QSet<QString> unconfirmed; // no answer: may or may not be stored
    int notStarted = 0; // calls the time limit cut off
};

namespace LoadClient {

using Deadline = std::chrono::steady_clock::time_point;

// Runs the agent's work on one keep-alive connection until done or the deadline passes.
AgentOutcome run(const AgentWork &work, int port, const QString &endpoint, Deadline deadline);

} // namespace LoadClient
