#pragma once

// What the tests of the version checker share: answers made to order, a look at the store,
// and a checker over fresh overlays, the process's own live catalogue (the shipped one) and
// a fixed local time.
#include "support/ScreenFixtures.h"

#include "BRISAUtil.h"
#include "SoapConnection.h"
#include "SqliteUtil.h"
#include "UpdateVersionUtil.h"
#include "support/CannedService.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

namespace UpdateAnswers {

inline const QString newerStamp = QStringLiteral("203105060708");
inline const QString detailsJson = QStringLiteral(
    R"({"updateContent":"新增流量业务","versionCode":"2.0","releaseDate":"2031-05-06 07:08"})");

inline QString versionAnswer(const QString &status)
{
    return QStringLiteral(R"({"status":%1,"phoneUpdateCfg":%2})").arg(status, detailsJson);
}

inline const QString threeEntryCatalogue = QStringLiteral(
    R"([{"id":1,"busiName":"我的收藏","busiCode":"","busiIcon":"icon_favorite.png","busiAlias":"WDSC","busiDesc":"",)"
    R"("busiMoney":"","isLeaf":0,"parentId":0},)"
    R"({"id":50,"busiName":"新春套餐","busiCode":"","busiIcon":"icon_tariff.png","busiAlias":"XCTC","busiDesc":"",)"
    R"("busiMoney":"","isLeaf":0,"parentId":0},)"
    R"({"id":501,"busiName":"新春流量包","busiCode":"XCLLB","busiIcon":"","busiAlias":"XCLLB","busiDesc":"节日流量",)"
    R"("busiMoney":"8元/月","isLeaf":1,"parentId":50}])");

inline QStringList namesOf(const QList<BusiInfo> &entries)
{
    QStringList names;
    for (const BusiInfo &entry : entries)
        names << entry.busiName;
    return names;
}

inline QStringList codesOf(const QList<BusiInfo> &entries)
{
    QStringList codes;
    for (const BusiInfo &entry : entries)
        codes << entry.busiCode;
    return codes;
}

// Everything of the store a download may touch.
inline QStringList storeContents()
{
    SqliteUtil store;
    return namesOf(store.findBusiInfoByParentId(0)) + QStringList { QStringLiteral("|") }
    + codesOf(store.queryTopBusiInfo()) + QStringList { QStringLiteral("|") }
    + codesOf(store.queryFavoriteBusiInfo());
}

} // namespace UpdateAnswers

class UpdateTestCase : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

protected slots:
    void init();
    void cleanup();

protected:
    CannedService &service() { return *CannedService::running(); }
    // A check answered by `answer`, until its answer is handled.
    void checkAnsweredBy(const QString &answer);
    // After a check that offered an update with `tag`: "更新", answered by `answer`.
    void updateAnsweredBy(int tag, const QString &answer);
    void waitForRequestEnd();
    // The data version at the moment "数据更新成功！" comes up.
    void recordVersionWhenSuccessShows();

    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<UpdateVersionUtil> m_util;
    std::optional<QString> m_versionWhenAlertShown;
};

inline void UpdateTestCase::init()
{
    StoredCredentials::clearAll();
    QFile::remove(SqliteUtil().dbFilePath());
    SqliteUtil().createDatabase();
    QVERIFY(!SqliteUtil().findBusiInfoByParentId(0).isEmpty());
    BRISAUtil::setClockForTesting([] { return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 42)); });
    m_overlays = std::make_unique<ScreenOverlays>();
    m_util = std::make_unique<UpdateVersionUtil>();
    m_versionWhenAlertShown.reset();
}

inline void UpdateTestCase::cleanup()
{
    m_util.reset();
    m_overlays.reset();
    BRISAUtil::resetClockForTesting();
    StoredCredentials::clearAll();
}

inline void UpdateTestCase::waitForRequestEnd()
{
    // A download is over once it is installed, off the UI thread, and its outcome shown.
    QTRY_VERIFY_WITH_TIMEOUT(!m_util->busy(), serviceWaitMs);
}

inline void UpdateTestCase::checkAnsweredBy(const QString &answer)
{
    service().answer(answer);
    m_util->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
    waitForRequestEnd();
}

inline void UpdateTestCase::updateAnsweredBy(int tag, const QString &answer)
{
    checkAnsweredBy(UpdateAnswers::versionAnswer(QString::number(tag)));
    AlertView *offer = topAlert(*m_overlays);
    QVERIFY(offer);
    QCOMPARE(offer->tag(), tag);
    service().answer(answer);
    offer->tapButton(UpdateVersionUtil::UpdateButton);
    waitForRequestEnd();
}

inline void UpdateTestCase::recordVersionWhenSuccessShows()
{
    connect(m_overlays->alerts(), &ObjectListModel::rowsInserted, this, [this] {
        if (topAlert(*m_overlays)->message() == u"数据更新成功！")
            m_versionWhenAlertShown = BRISAUtil::getDataVersion();
    });
}

// main() for a test of the checker: its own XDG folders, and the loopback service as the
// client's endpoint before anything reads the client settings.
#define UPDATE_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        PrivateDesktop desktop;                                                                              \
        return CannedService::runTests<TestClass>(argc, argv);                                               \
    }
