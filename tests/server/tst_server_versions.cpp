// The version check after publishing, and the catalogue and hot list the service hands out.
#include "ServiceUnderTest.h"

#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace ServiceOperations;

namespace {

// The rows below use this as the stamp of a client whose data is up to date. It is also the
// version the service is expected to offer when the sent data version is malformed.
const QString shippedDataVersion = QStringLiteral("201210261800");

// A file that cannot be read or parsed comes back as an empty object, so a caller has to check
// that the arrays it needs are not empty.
QJsonObject catalogueFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Opening with WriteOnly truncates, so a name can be reused for new content, as broken.json is.
// The QFile closes on return, which puts the bytes on disk before the admin command that gets the
// path starts.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

} // namespace

// Each _data slot fills the table for the slot of the same name. Every test body starts its own
// ServiceUnderTest, so nothing one row publishes or imports reaches the next.
class ServerVersionsTest : public QObject
{
    Q_OBJECT

private slots:
    void versionCheckAfterPublishing_data();
    void versionCheckAfterPublishing();
    void publishRejectsMalformedVersions_data();
    void publishRejectsMalformedVersions();
    void catalogueAnswersEqualTheImport();
    void importKeepsOrderAndRefusesBrokenFiles();
    void emptyFolderWithoutDemoServesNothing();
};

// Expected statuses are 0 for nothing newer, 1 for a newer client, 2 for a newer catalogue and 3
// for a newer hot list. When several are newer, the lowest of these numbers wins.
void ServerVersionsTest::versionCheckAfterPublishing_data()
{
    QTest::addColumn<QList<QStringList>>("publishing"); // admin commands run before the check
    QTest::addColumn<QString>("clientVersion");
    QTest::addColumn<QString>("dataVersion");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("versionCode"); // of phoneUpdateCfg; empty when none is expected
    // Sending the current client version keeps the client check quiet, so the rows about data see
    // only the catalogue and hot list stamps.
    const QString own = ClientSettings::appVersion();
    using L = QList<QStringList>;
    // The catalogue stamp is a month earlier than the hot list stamp. Rows that publish both can
    // therefore tell a fixed precedence from a rule that picks the latest stamp.
    const QStringList newCatalogue { "publish-catalogue", "--stamp", "201301010000", "--content",
        "目录更新" };
    const QStringList newHotList { "publish-hotlist", "--stamp", "201302010000", "--content", "热门更新" };
    QTest::newRow("fresh client, shipped data") << L {} << own << shippedDataVersion << 0 << "";
    // No command runs here, so the version offered is the one the service starts with, which must
    // equal the client's own.
    QTest::newRow("older client") << L {} << "0.9" << shippedDataVersion << 1 << own;
    QTest::newRow("newer client") << L {} << "99.0" << shippedDataVersion << 0 << "";
    QTest::newRow("client published") << L { { "publish-client", "9.9.9", "--content", "修复问题" } } << own
                                      << shippedDataVersion << 1 << "9.9.9";
    // Compared as text, 1.10.0 would sort before 1.9.9, because the character 1 comes before 9.
    // Compared as numbers, 10 is greater than 9 and the update is offered.
    QTest::newRow("pieces compare as numbers")
        << L { { "publish-client", "1.10.0" } } << "1.9.9" << shippedDataVersion << 1 << "1.10.0";
    // 1.10 is read as 1.10.0, which equals the published version, so no update is due.
    QTest::newRow("missing piece counts as 0")
        << L { { "publish-client", "1.10.0" } } << "1.10" << shippedDataVersion << 0 << "";
    QTest::newRow("newer catalogue") << L { newCatalogue } << own << shippedDataVersion << 2
                                     << "201301010000";
    QTest::newRow("newer hot list") << L { newHotList } << own << shippedDataVersion << 3 << "201302010000";
    // The hot list is published first and carries the later stamp, yet the catalogue is the one
    // reported.
    QTest::newRow("catalogue before hot list")
        << L { newHotList, newCatalogue } << own << shippedDataVersion << 2 << "201301010000";
    QTest::newRow("client before catalogue")
        << L { newCatalogue, { "publish-client", "9.9.9" } } << own << shippedDataVersion << 1 << "9.9.9";
    // The client's stamp is one minute past the hot list's 201302010000, so neither publication is
    // newer.
    QTest::newRow("data downloaded after both")
        << L { newCatalogue, newHotList } << own << "201302010001" << 0 << "";
    // 15 January lies after the catalogue stamp of 1 January and before the hot list stamp of 1
    // February, so only the hot list is due.
    QTest::newRow("data between the two stamps")
        << L { newCatalogue, newHotList } << own << "201301150000" << 3 << "201302010000";
    // Eleven digits. A malformed stamp counts as outdated data and does not make the request fail.
    QTest::newRow("data version not 12 digits") << L {} << own << "20121026180" << 2 << shippedDataVersion;
    // The last two characters are the letter O. As plain text they sort after the digit 0, so a
    // bare text comparison would take this stamp as newer than the shipped one and answer 0.
    QTest::newRow("data version not digits") << L {} << own << "2012102618OO" << 2 << shippedDataVersion;
    // Without --stamp the version depends on the moment of the run, so the asterisk tells the test
    // body to check only its form.
    QTest::newRow("published now") << L { { "publish-catalogue" } } << own << shippedDataVersion << 2 << "*";
}

void ServerVersionsTest::versionCheckAfterPublishing()
{
    QFETCH(QList<QStringList>, publishing);
    QFETCH(QString, clientVersion);
    QFETCH(QString, dataVersion);
    QFETCH(int, status);
    QFETCH(QString, versionCode);
    const ServiceUnderTest service;
    QVERIFY2(service.isReady(), service.log().constData());
    // Commands run in list order, and a failing one ends the row with its error output as the
    // message.
    for (const QStringList &command : publishing) {
        const AdminResult result = service.admin(command);
        QVERIFY2(result.exitCode == 0, result.standardError.constData());
    }
    const auto answer = objectOf(service.call(queryVersionInfo(clientVersion, dataVersion)));
    QVERIFY(answer);
    QCOMPARE(versionStatus(service.call(queryVersionInfo(clientVersion, dataVersion))), status);
    // The default of -1 keeps a missing or non-numeric status from reading as 0 and passing the
    // rows that expect 0. The line above checks the same request through the versionStatus helper.
    QCOMPARE(answer->value("status").toInt(-1), status);
    // When nothing is newer the key must be absent altogether, not present with an empty object.
    if (versionCode.isEmpty()) {
        QVERIFY(!answer->contains("phoneUpdateCfg"));
        return;
    }
    const QJsonObject update = answer->value("phoneUpdateCfg").toObject();
    // The type is checked first because toString() turns a JSON number into an empty text, which
    // would hide the real cause of a mismatch. The key serves as the failure message.
    for (const char *key : { "updateContent", "versionCode", "releaseDate" })
        QVERIFY2(update.value(key).isString(), key);
    if (versionCode == u"*")
        QVERIFY(QRegularExpression("^[0-9]{12}$").match(update.value("versionCode").toString()).hasMatch());
    else
        QCOMPARE(update.value("versionCode").toString(), versionCode);
    // Only newCatalogue carries this stamp, so its text is known. The release date is the stamp
    // written out: 201301010000 becomes 2013-01-01 00:00.
    if (versionCode == u"201301010000") {
        QCOMPARE(update.value("updateContent").toString(), QStringLiteral("目录更新"));
        QCOMPARE(update.value("releaseDate").toString(), QStringLiteral("2013-01-01 00:00"));
    }
}

// The two stamps fail for different reasons: 20130101 has 8 digits where 12 are needed, while
// 201313011200 has 12 digits but names month 13.
void ServerVersionsTest::publishRejectsMalformedVersions_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("client version with letters") << QStringList { "publish-client", "1.0.0-beta" };
    QTest::newRow("client version missing") << QStringList { "publish-client" };
    QTest::newRow("stamp too short") << QStringList { "publish-catalogue", "--stamp", "20130101" };
    QTest::newRow("stamp not a time") << QStringList { "publish-hotlist", "--stamp", "201313011200" };
}

void ServerVersionsTest::publishRejectsMalformedVersions()
{
    QFETCH(QStringList, command);
    const ServiceUnderTest service;
    QVERIFY(service.isReady());
    // The exact exit code is part of the contract here, unlike the refused imports further down,
    // which need only be non-zero.
    QCOMPARE(service.admin(command).exitCode, 2);
    // Nothing was published: a fresh client still hears that nothing is newer.
    QCOMPARE(
        versionStatus(service.call(queryVersionInfo(ClientSettings::appVersion(), shippedDataVersion))), 0);
}

void ServerVersionsTest::catalogueAnswersEqualTheImport()
{
    const ServiceUnderTest service;
    QVERIFY(service.isReady());
    const QJsonObject shipped = catalogueFile(QStringLiteral(BRISA_SERVICE_CATALOGUE));
    // Without this check a catalogue file that could not be read would give empty arrays, and the
    // comparisons below could pass on two empty lists.
    QVERIFY(!shipped.value("busiInfo").toArray().isEmpty());
    QCOMPARE(arrayOf(service.call(queryBusiInfo())), shipped.value("busiInfo").toArray());
    QCOMPARE(arrayOf(service.call(queryBusiHotInfo())), shipped.value("busiHotInfo").toArray());
}

void ServerVersionsTest::importKeepsOrderAndRefusesBrokenFiles()
{
    const ServiceUnderTest service;
    QVERIFY(service.isReady());
    QTemporaryDir dir;
    // A child before its parent, ids out of order, non-ASCII texts.
    const QByteArray custom = R"({"busiInfo":[
        {"id":21,"busiName":"来电显示","busiCode":"LDXS","busiIcon":"a.png","busiAlias":"ldxs","busiDesc":"显示来电号码",
         "busiMoney":"5元/月","isLeaf":1,"parentId":20},
        {"id":20,"busiName":"增值业务","busiCode":"","busiIcon":"b.png","busiAlias":"zzyw","busiDesc":"",
         "busiMoney":"","isLeaf":0,"parentId":0}],
        "busiHotInfo":[{"busiCode":"LDXS"},{"busiCode":"MISSING"}]})";
    const AdminResult imported
        = service.admin({ "catalogue-import", "--file", writeFile(dir, "custom.json", custom) });
    QVERIFY2(imported.exitCode == 0, imported.standardError.constData());
    const QJsonObject expected = QJsonDocument::fromJson(custom).object();
    QCOMPARE(arrayOf(service.call(queryBusiInfo())), expected.value("busiInfo").toArray());
    QCOMPARE(arrayOf(service.call(queryBusiHotInfo())), expected.value("busiHotInfo").toArray());
    // Recommendation outcomes follow the imported catalogue.
    QCOMPARE(
        service.call(mockUpSMS(ServiceUnderTest::demoPhone(), businessSmsContent("13912345678", "LDXS"))),
        QStringLiteral("0"));
    const AdminResult listed = service.admin({ "recommendations", "--phone", ServiceUnderTest::demoPhone() });
    QVERIFY(listed.standardOutput.contains("\tsucceeded\tOPIOS_13912345678#LDXS\t"));

    const QList<QByteArray> broken {
        "not json",
        R"({"busiInfo":[]})",
        R"({"busiInfo":[{"id":1,"busiName":"x","busiIcon":"","busiAlias":"","busiDesc":"","busiMoney":"","isLeaf":1,"parentId":0}],"busiHotInfo":[]})",
        R"({"busiInfo":[{"id":"1","busiName":"x","busiCode":"X","busiIcon":"","busiAlias":"","busiDesc":"","busiMoney":"","isLeaf":1,"parentId":0}],"busiHotInfo":[]})",
        R"({"busiInfo":[],"busiHotInfo":[{"code":"X"}]})",
    };
    for (const QByteArray &content : broken) {
        const AdminResult refused
            = service.admin({ "catalogue-import", "--file", writeFile(dir, "broken.json", content) });
        QVERIFY2(refused.exitCode != 0, content.constData());
        QCOMPARE(arrayOf(service.call(queryBusiInfo())), expected.value("busiInfo").toArray());
        QCOMPARE(arrayOf(service.call(queryBusiHotInfo())), expected.value("busiHotInfo").toArray());
    }
    QVERIFY(service.admin({ "catalogue-import", "--file", dir.filePath("absent.json") }).exitCode != 0);
    // A file without end is read no further than the limit.
    const AdminResult endless = service.admin({ "catalogue-import", "--file", "/dev/zero" });
    QVERIFY(endless.exitCode > 0);
    QVERIFY2(endless.standardError.contains("/dev/zero is larger than"), endless.standardError.constData());
    QCOMPARE(arrayOf(service.call(queryBusiInfo())), expected.value("busiInfo").toArray());
}

void ServerVersionsTest::emptyFolderWithoutDemoServesNothing()
{
    // Nothing seeded and the service's own work factor, as a fresh installation starts.
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    // Without the demo data there is no catalogue, no hot list, no published version and no demo
    // account, which the calls below check one by one.
    options.demo = false;
    options.pbkdf2Iterations = 0;
    const ServiceUnderTest service(options);
    QVERIFY(service.isReady());
    QCOMPARE(service.call(queryBusiInfo()), QStringLiteral("[]"));
    QCOMPARE(service.call(queryBusiHotInfo()), QStringLiteral("[]"));
    // Such an old client and data version would be offered an update by a seeded service; here
    // there is nothing to offer, so the status is 0.
    QCOMPARE(versionStatus(service.call(queryVersionInfo("0.1", "0"))), 0);
    QCOMPARE(service.call(login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword())),
        QStringLiteral("{\"status\":1}"));
    // The default import is the catalogue built into the service.
    QCOMPARE(service.admin({ "catalogue-import" }).exitCode, 0);
    const QJsonObject shipped = catalogueFile(QStringLiteral(BRISA_SERVICE_CATALOGUE));
    QCOMPARE(arrayOf(service.call(queryBusiInfo())), shipped.value("busiInfo").toArray());
}

QTEST_GUILESS_MAIN(ServerVersionsTest)
#include "tst_server_versions.moc"
