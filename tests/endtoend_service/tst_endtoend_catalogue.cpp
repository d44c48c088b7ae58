// The version check and the catalogue download, as the client sends and reads them.
#include "endtoend_service/ServiceRoundTrip.h"
#include "support/ServiceProcess.h"

#include "BRISAUtil.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace ServiceOperations;

namespace {

// Both version checks send this same data version, so the change from status 0 to status 2 can
// only come from the publication made between them.
const QString shippedData = QString::fromLatin1(BRISAUtil::shippedDataVersion);

// A status of 0 does not prove that the check worked, because versionStatus also gives 0 for an
// answer without return text. The finished flag is therefore kept beside it and tested first.
struct VersionAnswer
{
    bool finished = false;
    int status = -1;
    QJsonObject phoneUpdateCfg;
};

VersionAnswer checkVersion(const QString &clientVersion, const QString &dataVersion)
{
    const RoundTripOutcome outcome = ServiceRoundTrip::run(queryVersionInfo(clientVersion, dataVersion));
    VersionAnswer answer;
    answer.finished = outcome.finished();
    answer.status = versionStatus(outcome.decrypted());
    // A missing answer, text that is no JSON object and an absent phoneUpdateCfg all end as an
    // empty object, so callers can test isEmpty() without telling these cases apart.
    answer.phoneUpdateCfg
        = objectOf(outcome.decrypted()).value_or(QJsonObject()).value("phoneUpdateCfg").toObject();
    return answer;
}

} // namespace

class EndToEndCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadsEqualTheShippedCatalogue_data();
    void downloadsEqualTheShippedCatalogue();
    // Qt Test runs the slots in the order of declaration, so this publication comes after the
    // download comparisons and cannot disturb them.
    void versionCheckSeesAPublicationWhileRunning();
};

void EndToEndCatalogueTest::initTestCase()
{
    QVERIFY(ServiceProcess::running());
    // With an empty shipped list the size check and the loop below could pass without comparing a
    // single entry.
    QVERIFY(!ServiceRoundTrip::shippedCatalogue().value("busiInfo").toArray().isEmpty());
}

void EndToEndCatalogueTest::downloadsEqualTheShippedCatalogue_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("arrayName");
    QTest::newRow("catalogue") << "queryBusiInfo"
                               << "busiInfo";
    QTest::newRow("hot list") << "queryBusiHotInfo"
                              << "busiHotInfo";
}

void EndToEndCatalogueTest::downloadsEqualTheShippedCatalogue()
{
    QFETCH(QString, method);
    QFETCH(QString, arrayName);

    const ServiceCall call = method == u"queryBusiInfo" ? queryBusiInfo() : queryBusiHotInfo();
    // The choice above treats every name but queryBusiInfo as the hot list, so a mistyped data row
    // would run the wrong call. This comparison stops it.
    QCOMPARE(call.method, method);
    const RoundTripOutcome outcome = ServiceRoundTrip::run(call);
    QVERIFY2(outcome.finished(), qPrintable(outcome.errorDescription));
    const std::optional<QJsonArray> entries = arrayOf(outcome.decrypted());
    QVERIFY(entries);
    const QJsonArray shipped = ServiceRoundTrip::shippedCatalogue().value(arrayName).toArray();
    // The sizes must agree before the loop, which takes its bound from the shipped list and would
    // otherwise read past the end of a shorter download.
    QCOMPARE(entries->size(), shipped.size());
    // Entry by entry first, so a difference names its place.
    for (qsizetype i = 0; i < shipped.size(); ++i)
        QVERIFY2(entries->at(i) == shipped.at(i), qPrintable(QStringLiteral("entry %1").arg(i)));
}

void EndToEndCatalogueTest::versionCheckSeesAPublicationWhileRunning()
{
    const QString clientVersion = BRISAUtil::getAppVersion();
    const VersionAnswer shipped = checkVersion(clientVersion, shippedData);
    QVERIFY(shipped.finished);
    QCOMPARE(shipped.status, 0);
    QVERIFY(shipped.phoneUpdateCfg.isEmpty());

    // Published by the administration command on the same data folder; the service keeps running.
    const QString stamp = QStringLiteral("201301010000");
    const QString content = QStringLiteral("新增流量包业务");
    const QByteArray said = ServiceProcess::running()->runSubcommand(
        { "publish-catalogue", "--stamp", stamp, "--content", content });
    // Only a null result counts as a failed command here; a command that succeeds and prints
    // nothing passes.
    QVERIFY(!said.isNull());
    QVERIFY(ServiceProcess::running()->isRunning());

    const VersionAnswer newer = checkVersion(clientVersion, shippedData);
    QVERIFY(newer.finished);
    QCOMPARE(newer.status, 2);
    // The stamp given to the command comes back as the version code, and the last check sends it
    // as the client's own data version.
    QCOMPARE(newer.phoneUpdateCfg.value("versionCode").toString(), stamp);
    QCOMPARE(newer.phoneUpdateCfg.value("updateContent").toString(), content);
    QVERIFY(!newer.phoneUpdateCfg.value("releaseDate").toString().isEmpty());

    // A client that has downloaded that catalogue hears of nothing newer.
    QCOMPARE(checkVersion(clientVersion, stamp).status, 0);
}

BRISA_SERVICE_TEST_MAIN(EndToEndCatalogueTest)

#include "tst_endtoend_catalogue.moc"
