// The after-load check against a real service: each way the stored recommendations can differ
// from what the clients were told must show up as a fault, and only those.
#include "LoadClient.h"
#include "ServiceRunner.h"
#include "StorageCheck.h"
#include "WireClient.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTest>

#include <memory>

namespace {

const QString password = QStringLiteral("check-password-1");
const QString knownCode = QStringLiteral("KNOWN"); // replaced by a catalogue code at start
const QString unknownCode = QStringLiteral("LOADTEST_NO_SUCH_BUSINESS");

QString month()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMM"));
}

} // namespace

class StorageCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsEachMismatch_data();
    void findsEachMismatch();

private:
    Agent newAgent();
    QString smsText(int customer, const QString &code) const;

    std::unique_ptr<ServiceRunner> m_service;
    std::unique_ptr<WireClient> m_client;
    QString m_businessCode;
    int m_agents = 0;
};

void StorageCheckTest::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    m_service = std::make_unique<ServiceRunner>(QStringLiteral(BRISA_SERVICE_BINARY), 1000);
    QVERIFY2(m_service->start(), qPrintable(m_service->errorText()));
    m_client = std::make_unique<WireClient>(m_service->port(), m_service->endpoint());
    const auto entries
        = ServiceOperations::arrayOf(m_client->call(ServiceOperations::queryBusiInfo()).decrypted);
    QVERIFY(entries);
    for (const QJsonValue entry : *entries) {
        if (entry.toObject().value(QLatin1String("isLeaf")).toInteger() == 1) {
            m_businessCode = entry.toObject().value(QLatin1String("busiCode")).toString();
            break;
        }
    }
    QVERIFY(!m_businessCode.isEmpty());
}

void StorageCheckTest::cleanupTestCase()
{
    m_client.reset();
    QVERIFY(m_service->stop());
}

Agent StorageCheckTest::newAgent()
{
    Agent agent { QString::number(13700000000LL + ++m_agents), password };
    const auto result = m_service->admin(
        { QStringLiteral("agent-set"), QStringLiteral("--phone"), agent.phone }, password.toUtf8() + '\n');
    if (!result.ok)
        qWarning("agent not registered: %s", result.standardError.constData());
    return agent;
}

QString StorageCheckTest::smsText(int customer, const QString &code) const
{
    return ServiceOperations::businessSmsContent(
        QStringLiteral("15%1").arg(customer, 9, 10, QLatin1Char('0')),
        code == knownCode ? m_businessCode : code);
}

// Recommendations are given as customer number and code; "sent" go to the service, the others
// only describe what the client believes happened.
void StorageCheckTest::findsEachMismatch_data()
{
    using Sent = QList<std::pair<int, QString>>;
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<Sent>("acceptedByClient");
    QTest::addColumn<Sent>("refusedByClient");
    QTest::addColumn<Sent>("unanswered");
    QTest::addColumn<bool>("claimSucceeded"); // the client expects every accepted one to succeed
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint64>("unconfirmedStored");

    const std::pair<int, QString> one { 1, knownCode };
    const std::pair<int, QString> two { 2, knownCode };
    const std::pair<int, QString> unknown { 3, unknownCode };
    QTest::newRow("all accepted, each stored once")
        << Sent { one, two, unknown } << Sent { one, two, unknown } << Sent {} << Sent {} << false
        << QString() << qint64(0);
    QTest::newRow("stored after a call without answer")
        << Sent { one, two } << Sent { one } << Sent {} << Sent { two } << false << QString() << qint64(1);
    QTest::newRow("accepted twice, told once") << Sent { one, one } << Sent { one } << Sent {} << Sent {}
                                               << false << QStringLiteral("more than once") << qint64(0);
    QTest::newRow("accepted, never stored") << Sent {} << Sent { one } << Sent {} << Sent {} << false
                                            << QStringLiteral("not stored") << qint64(0);
    QTest::newRow("refused, yet stored") << Sent { one } << Sent {} << Sent { one } << Sent {} << false
                                         << QStringLiteral("although it was refused") << qint64(0);
    QTest::newRow("stored, never sent") << Sent { one } << Sent {} << Sent {} << Sent {} << false
                                        << QStringLiteral("never sent") << qint64(0);
    QTest::newRow("stored with another outcome") << Sent { unknown } << Sent { unknown } << Sent {} << Sent {}
                                                 << true << QStringLiteral("stored as failed") << qint64(0);
}

void StorageCheckTest::findsEachMismatch()
{
    using Sent = QList<std::pair<int, QString>>;
    QFETCH(Sent, sent);
    QFETCH(Sent, acceptedByClient);
    QFETCH(Sent, refusedByClient);
    QFETCH(Sent, unanswered);
    QFETCH(bool, claimSucceeded);
    QFETCH(QString, fault);
    QFETCH(qint64, unconfirmedStored);

    const Agent agent = newAgent();
    for (const auto &[customer, code] : sent) {
        const auto answer
            = m_client->call(ServiceOperations::mockUpSMS(agent.phone, smsText(customer, code)));
        QVERIFY(ServiceOperations::isPlainSuccess(answer.decrypted));
    }
    AgentOutcome outcome;
    for (const auto &[customer, code] : acceptedByClient)
        outcome.accepted.insert(smsText(customer, code), claimSucceeded || code != unknownCode);
    for (const auto &[customer, code] : refusedByClient)
        outcome.refused.insert(smsText(customer, code));
    for (const auto &[customer, code] : unanswered)
        outcome.unconfirmed.insert(smsText(customer, code));

    StorageCheck check(*m_service, { m_client.get() }, month(), month());
    check.checkAgent(agent, outcome);
    if (fault.isEmpty()) {
        QVERIFY2(check.faults().isEmpty(), qPrintable(check.faults().join(u'\n')));
    } else {
        QCOMPARE(check.faultCount(), 1);
        QVERIFY2(check.faults().constFirst().contains(fault), qPrintable(check.faults().constFirst()));
    }
    QCOMPARE(check.unconfirmedStored(), unconfirmedStored);
    QCOMPARE(check.countedTotal(), qint64(sent.size()));
    QCOMPARE(check.stored(), qint64(sent.size()));
}

QTEST_GUILESS_MAIN(StorageCheckTest)
#include "tst_storage_check.moc"
