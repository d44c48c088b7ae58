#include "BRISAUtil.h"
#include "KeyChainUtil.h"
#include "support/StoredCredentials.h"

#include <QTest>

#include <ctime>

class TestBRISAUtil : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase()
    {
        // A fixed zone 8 hours east of UTC, so that local time and UTC differ in every run.
        qputenv("TZ", "CST-8");
        tzset();
    }
    void cleanup() { BRISAUtil::resetClockForTesting(); }

    void dateTexts_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("thisMonth");
        QTest::addColumn<QString>("lastMonth");
        QTest::addColumn<QString>("timeStamp");
        const auto local = [](int y, int m, int d, int h, int min, int s = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min, s));
        };
        QTest::newRow("January gives December before") << local(2024, 1, 15, 10, 5) << "202401"
                                                       << "202312"
                                                       << "202401151005";
        QTest::newRow("31 March gives February") << local(2023, 3, 31, 8, 0) << "202303"
                                                 << "202302"
                                                 << "202303310800";
        QTest::newRow("31 March of a leap year") << local(2024, 3, 31, 8, 0) << "202403"
                                                 << "202402"
                                                 << "202403310800";
        QTest::newRow("31 May gives April") << local(2024, 5, 31, 12, 30) << "202405"
                                            << "202404"
                                            << "202405311230";
        QTest::newRow("31 Dec 23:59 keeps the old year") << local(2023, 12, 31, 23, 59, 59) << "202312"
                                                         << "202311"
                                                         << "202312312359";
        QTest::newRow("1 Jan 00:00 is the new year") << local(2024, 1, 1, 0, 0) << "202401"
                                                     << "202312"
                                                     << "202401010000";
        QTest::newRow("small fields are zero-padded") << local(2024, 2, 3, 4, 5) << "202402"
                                                      << "202401"
                                                      << "202402030405";
        QTest::newRow("UTC moment shown in local time")
            << QDateTime(QDate(2023, 12, 31), QTime(16, 30), Qt::UTC) << "202401"
            << "202312"
            << "202401010030";
    }
    void dateTexts()
    {
        QFETCH(QDateTime, now);
        BRISAUtil::setClockForTesting([now] { return now; });
        QTEST(BRISAUtil::thisMonth(), "thisMonth");
        QTEST(BRISAUtil::lastMonth(), "lastMonth");
        QTEST(BRISAUtil::getTimeStamp(), "timeStamp");
    }

    void formatToStdDate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local date") << QDateTime(QDate(2012, 10, 26), QTime(18, 0)) << "2012-10-26";
        QTest::newRow("UTC evening is the next local day")
            << QDateTime(QDate(2012, 10, 26), QTime(20, 0), Qt::UTC) << "2012-10-27";
    }
    void formatToStdDate()
    {
        QFETCH(QDateTime, date);
        QTEST(BRISAUtil::formatToStdDate(date), "expected");
    }

    void dataVersion()
    {
        const QString key = KeyChainUtil::KEY_DATA_VERSION;
        KeyChainUtil::deleteValue(key);
        QCOMPARE(BRISAUtil::getDataVersion(), QStringLiteral("201210261800"));

        KeyChainUtil::save(key, QStringLiteral("202401010030"));
        QCOMPARE(BRISAUtil::getDataVersion(), QStringLiteral("202401010030"));
        // Returned as stored, whatever its form.
        KeyChainUtil::save(key, QStringLiteral(" 2024-x "));
        QCOMPARE(BRISAUtil::getDataVersion(), QStringLiteral(" 2024-x "));
        KeyChainUtil::deleteValue(key);
    }

    void appVersionIsTheBuildVersion()
    {
        QCOMPARE(BRISAUtil::getAppVersion(), QStringLiteral(BRISA_PROJECT_VERSION));
    }
};

QTEST_GUILESS_MAIN(TestBRISAUtil)
#include "tst_brisautil.moc"
