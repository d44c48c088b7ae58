// A downloaded catalogue is decoded and installed off the UI thread: the UI thread keeps
// running its events whatever the catalogue's size, screens reading the store meanwhile see the
// old or the new catalogue, the progress alert stays until the install is over, no second
// update starts meanwhile, and an install under way when its owner goes finishes.
#include "support/CatalogueSnapshot.h"
#include "support/UiThreadGaps.h"
#include "update/UpdateTestCase.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace UpdateAnswers;

namespace {

constexpr int smallCatalogue = 2000;
constexpr int largeCatalogue = 20000;
// Gaps shorter than a frame are not felt; below it the machine's noise decides the ratio.
constexpr double frameMs = 16.0;
constexpr double allowedGrowth = 3.0;

// The top-level names of CatalogueSnapshot's catalogue: its 20 categories, in id order.
QStringList topLevelOf(const QString &tag)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << tag + QStringLiteral("业务") + QString::number(i);
    return names;
}

} // namespace

class TestUpdateInstall : public UpdateTestCase
{
    Q_OBJECT

private slots:
    void uiThreadGapDoesNotGrowWithTheCatalogue();
    void installRunsBehindItsProgressAlertAndReadersSeeOneCatalogue();
    void ownerGoingDuringTheInstallLetsItFinish();

private:
    // Offers a catalogue download of `entries` entries named by `tag`; the offer is on top.
    void offerCatalogue(const QString &tag, int entries);
    // "更新" on the offer, then the UI thread's events until the download is over.
    void updateAndWait();
    // The answer has arrived; the store is being replaced off the UI thread.
    bool installing() const { return !m_util->connection()->busy() && m_util->busy(); }
};

void TestUpdateInstall::offerCatalogue(const QString &tag, int entries)
{
    checkAnsweredBy(versionAnswer(QStringLiteral("2")));
    QVERIFY(topAlert(*m_overlays));
    QCOMPARE(topAlert(*m_overlays)->tag(), int(UpdateVersionUtil::NewCatalogueTag));
    service().answer(CatalogueSnapshot::catalogueJson(tag, entries));
}

void TestUpdateInstall::updateAndWait()
{
    topAlert(*m_overlays)->tapButton(UpdateVersionUtil::UpdateButton);
    QVERIFY(UiThreadGaps::runUntil([this] { return !m_util->busy(); }, serviceWaitMs));
}

void TestUpdateInstall::uiThreadGapDoesNotGrowWithTheCatalogue()
{
    // The best of three of each size, in turns, so that a pause of a busy machine in one run
    // decides nothing.
    double smallGap = 1e9;
    double largeGap = 1e9;
    for (int round = 0; round < 3; ++round) {
        for (const int entries : { smallCatalogue, largeCatalogue }) {
            const QString tag = QStringLiteral("新%1_%2_").arg(round).arg(entries);
            offerCatalogue(tag, entries);
            const double gap = UiThreadGaps::longestDuring([this] { updateAndWait(); });
            QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
                (ShownAlert { "提示", "数据更新成功！", { "确定" }, 0 }));
            QCOMPARE(namesOf(SqliteUtil().findBusiInfoByParentId(0)), topLevelOf(tag));
            topAlert(*m_overlays)->tapButton(0);
            double &best = entries == smallCatalogue ? smallGap : largeGap;
            best = std::min(best, gap);
        }
    }
    qInfo("longest UI-thread gap: %.1f ms installing %d entries, %.1f ms installing %d", smallGap,
        smallCatalogue, largeGap, largeCatalogue);
    const double growth = std::max(largeGap, frameMs) / std::max(smallGap, frameMs);
    QVERIFY2(growth <= allowedGrowth,
        qPrintable(QStringLiteral("the longest gap grew %1 times for ten times the entries").arg(growth)));
}

void TestUpdateInstall::installRunsBehindItsProgressAlertAndReadersSeeOneCatalogue()
{
    const QStringList oldTop = namesOf(SqliteUtil().findBusiInfoByParentId(0));
    const QString tag = QStringLiteral("新");
    offerCatalogue(tag, largeCatalogue);
    recordVersionWhenSuccessShows();
    topAlert(*m_overlays)->tapButton(UpdateVersionUtil::UpdateButton);

    int readsWhileInstalling = 0;
    QList<QStringList> otherReads;
    bool progressWentEarly = false;
    bool secondUpdateStarted = false;
    QVERIFY(UiThreadGaps::runUntil(
        [&] {
            if (!installing())
                return !m_util->busy();
            // What a screen shown meanwhile reads: never a part of either catalogue, never
            // nothing because the writer holds the file.
            const QStringList top = namesOf(SqliteUtil().findBusiInfoByParentId(0));
            if (top != oldTop && top != topLevelOf(tag))
                otherReads << top;
            progressWentEarly
                |= !m_util->updateAlert() || !m_overlays->shownAlerts().contains(m_util->updateAlert());
            if (readsWhileInstalling++ == 0) {
                const int requestsBefore = service().requestCount();
                m_util->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
                m_util->busiInfoUpdate();
                m_util->hotBusiInfoUpdate();
                secondUpdateStarted = service().requestCount() != requestsBefore
                    || m_util->tagmun() != UpdateVersionUtil::CatalogueDownload;
            }
            return false;
        },
        serviceWaitMs));

    QVERIFY2(readsWhileInstalling > 0, "the install never ran while the UI thread read");
    if (!otherReads.isEmpty())
        qWarning("%lld of %d reads saw neither catalogue, first: %s",
            static_cast<long long>(otherReads.size()), readsWhileInstalling,
            qUtf8Printable(otherReads.first().join(u',')));
    QVERIFY2(otherReads.isEmpty(), "a read during the install saw neither catalogue");
    QVERIFY2(!progressWentEarly, "the progress alert went before the install was over");
    QVERIFY2(!secondUpdateStarted, "a check or download started during the install");
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新成功！", { "确定" }, 0 }));
    QCOMPARE(
        m_versionWhenAlertShown, std::optional<QString>(QString::fromLatin1(BRISAUtil::shippedDataVersion)));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::optional<QString>(newerStamp));
    QCOMPARE(namesOf(SqliteUtil().findBusiInfoByParentId(0)), topLevelOf(tag));
}

void TestUpdateInstall::ownerGoingDuringTheInstallLetsItFinish()
{
    // As when the window closes: the More tab, and with it the checker, goes mid-install.
    const QString tag = QStringLiteral("新");
    offerCatalogue(tag, largeCatalogue);
    topAlert(*m_overlays)->tapButton(UpdateVersionUtil::UpdateButton);
    QVERIFY(UiThreadGaps::runUntil([this] { return installing() || !m_util->busy(); }, serviceWaitMs));
    QVERIFY2(installing(), "the install was over before the owner could go");

    m_util.reset();
    QCoreApplication::processEvents();

    QVERIFY2(m_overlays->shownAlerts().isEmpty(), "an alert outlived its owner");
    QCOMPARE(namesOf(SqliteUtil().findBusiInfoByParentId(0)), topLevelOf(tag));
    QCOMPARE(SqliteUtil().findByKeyWord(QString()).size(), largeCatalogue - 20);
}

int main(int argc, char **argv)
{
    // As installed: the checker's debug lines would carry each multi-megabyte answer.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    PrivateDesktop desktop;
    return CannedService::runTests<TestUpdateInstall>(argc, argv);
}

#include "tst_update_install.moc"
