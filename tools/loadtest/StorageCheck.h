#pragma once

#include "LoadClient.h"

#include <QList>
#include <QString>
#include <QStringList>

class ServiceRunner;
class WireClient;

// After the load: what the service stored for each agent, held against what its client was told.
// Every accepted recommendation must be stored exactly once, nothing refused may be stored, and
// the month's statistics must count exactly what is stored, whichever instance is asked.
class StorageCheck
{
public:
    // One client per instance of the service.
    StorageCheck(const ServiceRunner &service, const QList<WireClient *> &clients, const QString &startMonth,
        const QString &endMonth);

    void checkAgent(const Agent &agent, const AgentOutcome &outcome);

    qint64 stored() const { return m_stored; }
    qint64 storedSucceeded() const { return m_storedSucceeded; }
    qint64 unconfirmedStored() const { return m_unconfirmedStored; }
    qint64 countedTotal() const { return m_countedTotal; }
    qint64 countedSucceeded() const { return m_countedSucceeded; }
    qint64 faultCount() const { return m_faultCount; }
    // The first few faults, for the report.
    const QStringList &faults() const { return m_faults; }

private:
    struct Statistics
    {
        bool answered = false;
        qint64 total = 0;
        qint64 succeeded = 0;
        qint64 failed = 0;
    };
    Statistics monthlyStatistics(const Agent &agent, const QString &token, WireClient &client);
    void fault(const QString &text);

    const ServiceRunner &m_service;
    QList<WireClient *> m_clients;
    QString m_startMonth;
    QString m_endMonth;
    qint64 m_stored = 0;
    qint64 m_storedSucceeded = 0;
    qint64 m_unconfirmedStored = 0;
    qint64 m_countedTotal = 0;
    qint64 m_countedSucceeded = 0;
    qint64 m_faultCount = 0;
    QStringList m_faults;
};
