// Version check and catalogue update end to end: nothing newer, then a catalogue and a hot
// list that the service publishes, offered, installed, seen in a business list opened
// afterwards, and not offered again.
#include "MoreWindowTestCase.h"

#include "BusiListController.h"
#include "SqliteUtil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

QJsonObject shippedCatalogue()
{
    QFile file(QStringLiteral(BRISA_SHIPPED_CATALOGUE_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject entry(int id, int parentId, const QString &name, const QString &code, int isLeaf)
{
    return { { "id", id }, { "busiName", name }, { "busiCode", code }, { "busiIcon", "icon_hot.png" },
        { "busiAlias", "XCTH" }, { "busiDesc", "节日期间办理" }, { "busiMoney", "8元/月" },
        { "isLeaf", isLeaf }, { "parentId", parentId } };
}

} // namespace

class TestUpdateViews : public MoreWindowTestCase
{
    Q_OBJECT

private slots:
    void checkWithNothingNewer();
    void publishedCatalogueIsOfferedAndInstalled();
    void publishedHotListIsOfferedAndInstalled();

private:
    // "检查更新" until its outcome shows.
    void checkForUpdates();
    // Imports a catalogue document into the service.
    void importIntoService(const QJsonObject &document);
    // The rows of a business list opened now for the entry.
    QStringList rowsOfList(int busiId, const QString &name);

    QTemporaryDir m_scratch;
};

void TestUpdateViews::checkForUpdates()
{
    QVERIFY(tap("moreRow2_1"));
    QVERIFY(waitForText("alertTitle", "数据请求中，请稍候...") || !m_ui->textOf("alertButton0").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_ui->textOf("alertButton0").isEmpty(), serviceWaitMs);
}

void TestUpdateViews::importIntoService(const QJsonObject &document)
{
    const QString path = m_scratch.filePath(QStringLiteral("catalogue.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(document).toJson());
    file.close();
    QVERIFY(!service().runSubcommand({ "catalogue-import", "--file", path }).isNull());
}

QStringList TestUpdateViews::rowsOfList(int busiId, const QString &name)
{
    // A list opened afterwards reads the store as it is now.
    auto *list = new BusiListController;
    list->setBusiInfo(BusiInfo { 0, busiId, name, {}, {}, {}, {}, {}, 0 });
    moreStack()->pushViewController(list, true);
    QStringList rows;
    if (!waitForText("navigationTitle", name))
        return rows;
    const QDeadlineTimer deadline(5000);
    while (!settled() && !deadline.hasExpired())
        QTest::qWait(20);
    for (int row = 0; m_ui->findItem(QStringLiteral("busiRow%1").arg(row)); ++row)
        rows << m_ui->textOf(QStringLiteral("busiRow%1").arg(row));
    return rows;
}

void TestUpdateViews::checkWithNothingNewer()
{
    checkForUpdates();
    QCOMPARE(m_ui->textOf("alertTitle"), "提示");
    QCOMPARE(m_ui->textOf("alertMessage"), "您当前使用的已是新版本！");
    QVERIFY(tap("alertButton0"));
    QTRY_VERIFY(m_delegate->overlays()->shownAlerts().isEmpty());
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::nullopt);
}

void TestUpdateViews::publishedCatalogueIsOfferedAndInstalled()
{
    QJsonObject document = shippedCatalogue();
    QJsonArray entries = document.value("busiInfo").toArray();
    QVERIFY(!entries.isEmpty());
    entries.append(entry(900, 0, "新春特惠", QString(), 0));
    entries.append(entry(901, 900, "新春流量包", "XCLLB", 1));
    entries.append(entry(902, 900, "新春通话包", "XCTHB", 1));
    document.insert("busiInfo", entries);
    importIntoService(document);
    QVERIFY(
        !service()
             .runSubcommand({ "publish-catalogue", "--stamp", "203001010000", "--content", "新春业务上线" })
             .isNull());

    checkForUpdates();
    QCOMPARE(m_ui->textOf("alertTitle"), "提示");
    QCOMPARE(m_ui->textOf("alertMessage"),
        "更新内容:新春业务上线\n新版本号:203001010000\n更新时间:2030-01-01 00:00");
    QCOMPARE(m_ui->textOf("alertButton0"), "取消");
    QCOMPARE(m_ui->textOf("alertButton1"), "更新");
    snapshot("more-update-alert.png");

    QVERIFY(tap("alertButton1"));
    QVERIFY(waitForText("alertMessage", "数据更新成功！"));
    QVERIFY(tap("alertButton0"));
    QTRY_VERIFY(m_delegate->overlays()->shownAlerts().isEmpty());
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::optional<QString>("203001010005"));

    QCOMPARE(rowsOfList(900, "新春特惠"), (QStringList { "新春流量包", "新春通话包" }));
    QVERIFY(tap("backButton"));
    QVERIFY(waitForText("navigationTitle", "更多"));

    // The next check sends the new data version: nothing is newer now.
    checkForUpdates();
    QCOMPARE(m_ui->textOf("alertMessage"), "您当前使用的已是新版本！");
    QVERIFY(tap("alertButton0"));
}

void TestUpdateViews::publishedHotListIsOfferedAndInstalled()
{
    clientNow() = QDateTime(QDate(2030, 1, 1), QTime(0, 15));
    QJsonObject document = shippedCatalogue();
    QJsonArray hot = document.value("busiHotInfo").toArray();
    QVERIFY(hot.size() > 2);
    QJsonArray reversed;
    for (qsizetype i = hot.size() - 1; i >= 0; --i)
        reversed.append(hot.at(i));
    document.insert("busiHotInfo", reversed);
    importIntoService(document);
    QVERIFY(!service().runSubcommand({ "publish-hotlist", "--stamp", "203001010010" }).isNull());
    QStringList before = rowsOfList(BusiListController::hotListBusiId, "热点业务");
    QVERIFY(before.size() > 2);
    moreStack()->popViewControllerAnimated(false);
    const int catalogueSize = int(SqliteUtil().findByKeyWord(QString()).size());

    checkForUpdates();
    QCOMPARE(m_ui->textOf("alertMessage"),
        "更新内容:热门业务更新\n新版本号:203001010010\n更新时间:2030-01-01 00:10");
    QVERIFY(tap("alertButton1"));
    QVERIFY(waitForText("alertMessage", "数据更新成功！"));
    QVERIFY(tap("alertButton0"));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::optional<QString>("203001010015"));

    std::reverse(before.begin(), before.end());
    QCOMPARE(rowsOfList(BusiListController::hotListBusiId, "热点业务"), before);
    QVERIFY(tap("backButton"));
    QVERIFY(waitForText("navigationTitle", "更多"));
    QCOMPARE(SqliteUtil().findByKeyWord(QString()).size(), catalogueSize);

    checkForUpdates();
    QCOMPARE(m_ui->textOf("alertMessage"), "您当前使用的已是新版本！");
    QVERIFY(tap("alertButton0"));
}

int main(int argc, char **argv)
{
    return runMoreWindowTest<TestUpdateViews>(argc, argv);
}

#include "tst_shell_update_views.moc"
