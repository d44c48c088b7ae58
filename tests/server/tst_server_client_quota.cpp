// Every client's share of the edge: who gives way when the connection slots or the request bytes
// run out.
#include "ClientQuota.h"

#include <QTest>

#include <map>

class ServerClientQuotaTest : public QObject
{
    Q_OBJECT

private slots:
    void connectionsPerGroup();
    void fullRoomIsTakenFromTheLargestGroup();
    void bytesPerGroup();

private:
    // Small limits: 4 connections, 2 per group, 100 bytes, 60 per group.
    ClientQuota quota() const
    {
        return ClientQuota({ 4, 2, 100, 60 }, [this](std::uint64_t id) {
            const auto found = m_progress.find(id);
            return found == m_progress.end() ? 0 : found->second;
        });
    }
    std::map<std::uint64_t, std::uint64_t> m_progress;
};

void ServerClientQuotaTest::connectionsPerGroup()
{
    ClientQuota shares = quota();
    QVERIFY(shares.admit(1, "a").granted);
    QVERIFY(shares.admit(2, "a").granted);
    // A group holding its share gets no more, however much room is left.
    const ClientQuota::Decision third = shares.admit(3, "a");
    QVERIFY(!third.granted);
    QVERIFY(third.dropped.empty());
    QVERIFY(shares.admit(4, "b").granted);
    shares.leave(1);
    QVERIFY(shares.admit(5, "a").granted);
}

void ServerClientQuotaTest::fullRoomIsTakenFromTheLargestGroup()
{
    ClientQuota shares = quota();
    QVERIFY(shares.admit(1, "a").granted);
    QVERIFY(shares.admit(2, "a").granted);
    QVERIFY(shares.admit(3, "b").granted);
    QVERIFY(shares.admit(4, "c").granted);
    // Full: a newcomer of a fourth group takes the slot of a's connection that got least far.
    m_progress = { { 1, 500 }, { 2, 10 }, { 3, 0 }, { 4, 0 } };
    ClientQuota::Decision newcomer = shares.admit(5, "d");
    QVERIFY(newcomer.granted);
    QCOMPARE(newcomer.dropped, std::vector<std::uint64_t> { 2 });
    // No group holds more than the newcomer's own: it is turned away, nobody is dropped.
    newcomer = shares.admit(6, "d");
    QVERIFY(!newcomer.granted);
    QVERIFY(newcomer.dropped.empty());
    // A connection being answered is never dropped: the room comes from the next group.
    shares.leave(5);
    QVERIFY(shares.admit(7, "a").granted);
    m_progress
        = { { 1, ClientQuota::settled }, { 7, ClientQuota::settled }, { 3, ClientQuota::settled }, { 4, 9 } };
    newcomer = shares.admit(8, "e");
    QVERIFY(newcomer.granted);
    QCOMPARE(newcomer.dropped, std::vector<std::uint64_t> { 4 });
    // Nothing left to drop.
    m_progress[8] = ClientQuota::settled;
    QVERIFY(!shares.admit(9, "f").granted);
}

void ServerClientQuotaTest::bytesPerGroup()
{
    ClientQuota shares = quota();
    for (std::uint64_t id = 1; id <= 4; ++id)
        QVERIFY(shares.admit(id, id <= 2 ? "a" : id == 3 ? "b" : "c").granted);
    QVERIFY(shares.hold(1, 30).granted);
    QVERIFY(shares.hold(2, 30).granted);
    // Beyond its group's share, the request itself is refused.
    QVERIFY(!shares.hold(2, 31).granted);
    QCOMPARE(shares.heldBytes(), std::size_t { 60 });
    QVERIFY(shares.hold(3, 40).granted);
    // The total is full: b's request needs room, which a, holding most, gives.
    m_progress = { { 1, 30 }, { 2, 5 }, { 3, 40 }, { 4, 0 } };
    const ClientQuota::Decision more = shares.hold(3, 55);
    QVERIFY(more.granted);
    QCOMPARE(more.dropped, std::vector<std::uint64_t> { 2 });
    QCOMPARE(shares.heldBytes(), std::size_t { 85 });
    // Holding less never needs room.
    QVERIFY(shares.hold(3, 0).granted);
    QCOMPARE(shares.heldBytes(), std::size_t { 30 });
}

QTEST_GUILESS_MAIN(ServerClientQuotaTest)
#include "tst_server_client_quota.moc"
