#include "ClientSettings.h"
#include "ClientSettingsValues.h"
#include "support/AppProbe.h"

class TestClientSettings : public QObject
{
    Q_OBJECT

private slots:
    void isValidEndpoint_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::newRow("http with port") << "http://127.0.0.1:8080/intfbrisa/ws/phoneintf" << true;
        QTest::newRow("https host name") << "https://service.example.test/intfbrisa/ws/phoneintf" << true;
        QTest::newRow("IPv6 host") << "http://[::1]:9000/intfbrisa/ws/phoneintf" << true;
        QTest::newRow("trailing slash") << "http://127.0.0.1/intfbrisa/ws/phoneintf/" << false;
        QTest::newRow("other path") << "http://127.0.0.1/intfbrisa/ws/other" << false;
        QTest::newRow("no path") << "http://127.0.0.1:8080" << false;
        QTest::newRow("path below a prefix") << "http://127.0.0.1/x/intfbrisa/ws/phoneintf" << false;
        QTest::newRow("ftp scheme") << "ftp://127.0.0.1/intfbrisa/ws/phoneintf" << false;
        QTest::newRow("no scheme") << "127.0.0.1:8080/intfbrisa/ws/phoneintf" << false;
        QTest::newRow("no host") << "http:///intfbrisa/ws/phoneintf" << false;
        QTest::newRow("query") << "http://127.0.0.1/intfbrisa/ws/phoneintf?wsdl" << false;
        QTest::newRow("fragment") << "http://127.0.0.1/intfbrisa/ws/phoneintf#top" << false;
        QTest::newRow("user info") << "http://agent:pw@127.0.0.1/intfbrisa/ws/phoneintf" << false;
        QTest::newRow("space inside") << "http://127.0.0.1/intfbrisa/ws/phone intf" << false;
        QTest::newRow("trailing space") << "http://127.0.0.1/intfbrisa/ws/phoneintf " << false;
        QTest::newRow("port out of range") << "http://127.0.0.1:70000/intfbrisa/ws/phoneintf" << false;
        QTest::newRow("not a URL") << "not a url at all" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isValidEndpoint()
    {
        QFETCH(QString, url);
        QTEST(ClientSettings::isValidEndpoint(url), "valid");
    }

    // The override is read once per process, so each case runs in a fresh client process.
    void endpointOverride_data()
    {
        const QString built = QString::fromUtf8(BuildSettings::serviceEndpointURL);
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("warnings");
        QTest::newRow("valid http wins") << "http://127.0.0.1:18080/intfbrisa/ws/phoneintf"
                                         << "http://127.0.0.1:18080/intfbrisa/ws/phoneintf" << 0;
        QTest::newRow("valid https wins") << "https://localhost/intfbrisa/ws/phoneintf"
                                          << "https://localhost/intfbrisa/ws/phoneintf" << 0;
        QTest::newRow("wrong path ignored") << "http://127.0.0.1:18080/intfbrisa/ws" << built << 1;
        QTest::newRow("ftp scheme ignored") << "ftp://127.0.0.1/intfbrisa/ws/phoneintf" << built << 1;
        QTest::newRow("not a URL ignored") << "::not a url::" << built << 1;
        QTest::newRow("empty means unset") << "" << built << 0;
    }
    void endpointOverride()
    {
        QFETCH(QString, override);
        QFETCH(QString, expected);
        QFETCH(int, warnings);
        QProcessEnvironment env = probeEnvironment();
        env.insert(QString::fromLatin1(ClientSettings::endpointOverrideVariable), override);

        const ProbeResult probe = runProbe({ QStringLiteral("endpoint"), QStringLiteral("endpoint") }, env);

        QVERIFY(probe.finished);
        QCOMPARE(probe.exitCode, 0);
        QCOMPARE(probe.output, QStringList({ expected, expected }));
        QCOMPARE(countLogLines(probe, QStringLiteral("brisa.settings")), warnings);
    }

    void endpointWithoutOverrideIsTheBuiltOne()
    {
        QProcessEnvironment env = probeEnvironment();
        env.remove(QString::fromLatin1(ClientSettings::endpointOverrideVariable));
        const ProbeResult probe = runProbe({ QStringLiteral("endpoint") }, env);
        QVERIFY(probe.finished);
        QCOMPARE(probe.output, QStringList { QString::fromUtf8(BuildSettings::serviceEndpointURL) });
        QCOMPARE(countLogLines(probe, QStringLiteral("brisa.settings")), 0);
    }
};

QTEST_GUILESS_MAIN(TestClientSettings)
#include "tst_clientsettings.moc"
