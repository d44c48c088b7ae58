// Which addresses count as one client, and which address a request is taken to come from.
#include "AddressGroup.h"
#include "ClientAddress.h"

#include <QTest>

class ServerAddressesTest : public QObject
{
    Q_OBJECT

private slots:
    void groups_data();
    void groups();
    void clientBehindTheTrustedProxyOnly_data();
    void clientBehindTheTrustedProxyOnly();
};

void ServerAddressesTest::groups_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("group");
    QTest::newRow("IPv4 alone") << "192.0.2.7"
                                << "192.0.2.7";
    QTest::newRow("IPv4 neighbours apart") << "192.0.2.8"
                                           << "192.0.2.8";
    QTest::newRow("IPv4 written as IPv6") << "::ffff:192.0.2.7"
                                          << "192.0.2.7";
    QTest::newRow("IPv6 by its /64") << "2001:db8:1:2:aaaa:bbbb:cccc:dddd"
                                     << "2001:db8:1:2::/64";
    QTest::newRow("IPv6, same /64, other host") << "2001:db8:1:2::1"
                                                << "2001:db8:1:2::/64";
    QTest::newRow("IPv6, next /64") << "2001:db8:1:3::1"
                                    << "2001:db8:1:3::/64";
    QTest::newRow("IPv6 spelled long") << "2001:0DB8:0001:0002:0000:0000:0000:0001"
                                       << "2001:db8:1:2::/64";
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "::/64";
    QTest::newRow("IPv6 with a zone") << "fe80::1%eth0"
                                      << "fe80::/64";
    QTest::newRow("not an address") << "proxy.example"
                                    << "proxy.example";
}

void ServerAddressesTest::groups()
{
    QFETCH(QString, address);
    QFETCH(QString, group);
    QCOMPARE(AddressGroup::of(address), group);
}

void ServerAddressesTest::clientBehindTheTrustedProxyOnly_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("forwardedFor");
    QTest::addColumn<QString>("trustedProxy");
    QTest::addColumn<QString>("client");
    QTest::newRow("no proxy trusted") << "127.0.0.2"
                                      << "198.51.100.1"
                                      << ""
                                      << "127.0.0.2";
    QTest::newRow("from the proxy") << "127.0.0.7"
                                    << "198.51.100.1"
                                    << "127.0.0.7"
                                    << "198.51.100.1";
    QTest::newRow("from another peer") << "127.0.0.8"
                                       << "198.51.100.1"
                                       << "127.0.0.7"
                                       << "127.0.0.8";
    // What the client sent comes first; the proxy adds the address it saw last.
    QTest::newRow("client's own entries ignored") << "127.0.0.7"
                                                  << "10.9.9.9, 203.0.113.5 ,198.51.100.1"
                                                  << "127.0.0.7"
                                                  << "198.51.100.1";
    QTest::newRow("IPv6 client, canonical") << "127.0.0.7"
                                            << "2001:DB8::0001"
                                            << "127.0.0.7"
                                            << "2001:db8::1";
    QTest::newRow("proxy seen as IPv4 written as IPv6") << "::ffff:127.0.0.7"
                                                        << "198.51.100.1"
                                                        << "127.0.0.7"
                                                        << "198.51.100.1";
    QTest::newRow("proxy sends no header") << "127.0.0.7"
                                           << ""
                                           << "127.0.0.7"
                                           << "127.0.0.7";
    QTest::newRow("proxy sends no address") << "127.0.0.7"
                                            << "unknown"
                                            << "127.0.0.7"
                                            << "127.0.0.7";
}

void ServerAddressesTest::clientBehindTheTrustedProxyOnly()
{
    QFETCH(QString, peer);
    QFETCH(QString, forwardedFor);
    QFETCH(QString, trustedProxy);
    QFETCH(QString, client);
    QCOMPARE(ClientAddress::of(peer, forwardedFor, trustedProxy), client);
}

QTEST_GUILESS_MAIN(ServerAddressesTest)
#include "tst_server_addresses.moc"
