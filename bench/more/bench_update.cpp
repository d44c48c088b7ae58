// A catalogue download of 20,000 entries as the version checker installs it: from the answer's
// bytes (XML, Base64, 3DES, lenient JSON) into the store, with its alert and the saved data
// version, against the store's replacement alone on the already decoded list.
#include "AlertView.h"
#include "DES3Util.h"
#include "ScreenOverlays.h"
#include "SqliteUtil.h"
#include "UpdateVersionUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

constexpr int catalogueSize = 20000;

QJsonArray catalogue()
{
    QJsonArray list;
    for (int i = 0; i < catalogueSize; ++i) {
        const bool category = i % 20 == 0;
        list.append(QJsonObject { { "id", i + 3 },
            { "busiName",
                (i % 10 == 0 ? QStringLiteral("%1元流量包") : QStringLiteral("商旅套餐%1")).arg(i) },
            { "busiCode", QStringLiteral("TC%1").arg(i) }, { "busiIcon", category ? "icon_tariff.png" : "" },
            { "busiAlias", QStringLiteral("SLTC%1").arg(i) },
            { "busiDesc", "每月58元，含国内通话300分钟、国内流量1GB，超出部分按标准资费收取。" },
            { "busiMoney", "58元/月" }, { "isLeaf", category ? 0 : 1 },
            { "parentId", category ? 0 : i / 20 * 20 + 3 } });
    }
    return list;
}

// The service's answer to queryBusiInfo carrying the list.
QByteArray answerBody(const QJsonArray &list)
{
    const QString plain = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return ("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<ns:queryBusiInfoResponse xmlns:ns=\"urn:brisa\"><return>"
        + DES3Util::encrypt(plain).toLatin1()
        + "</return></ns:queryBusiInfoResponse></soap:Body></soap:Envelope>");
}

// The live catalogue file, with the shipped schema and nothing in it.
QString createLiveCatalogue()
{
    QString path = SqliteUtil().dbFilePath();
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile schemaFile(QStringLiteral(BRISA_CATALOGUE_SCHEMA));
    if (!schemaFile.open(QIODevice::ReadOnly))
        std::abort();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    if (sqlite3_exec(db, schemaFile.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    return path;
}

void closeAlerts(ScreenOverlays &overlays)
{
    for (AlertView *alert : overlays.shownAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CatalogueDownload20000_Baseline(benchmark::State &state)
{
    createLiveCatalogue();
    const QJsonArray list = catalogue();
    SqliteUtil store;
    for ([[maybe_unused]] auto _ : state) {
        if (!store.updateBusiInfos(list))
            state.SkipWithError("update failed");
    }
}

void CatalogueDownload20000_Brisa(benchmark::State &state)
{
    createLiveCatalogue();
    const QByteArray body = answerBody(catalogue());
    ScreenOverlays overlays;
    UpdateVersionUtil checker;
    // In the state a "更新" on a newer catalogue leaves it: downloading the catalogue. The
    // request itself goes nowhere; its answer is handed over below.
    auto *offer
        = checker.updateAlertView(QStringLiteral("提示"), QString(), UpdateVersionUtil::NewCatalogueTag);
    offer->tapButton(UpdateVersionUtil::UpdateButton);
    if (checker.tagmun() != UpdateVersionUtil::CatalogueDownload)
        state.SkipWithError("not downloading");
    for ([[maybe_unused]] auto _ : state) {
        checker.connectionDidFinishLoading(body);
        state.PauseTiming();
        const bool installed = overlays.shownAlerts().last()->message() == u"数据更新成功！";
        closeAlerts(overlays);
        if (!installed)
            state.SkipWithError("update failed");
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 answer bytes").arg(body.size()).toStdString());
}

} // namespace

BENCHMARK(CatalogueDownload20000_Baseline)
    ->Name("CatalogueDownload20000/Baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueDownload20000_Brisa)->Name("CatalogueDownload20000/Brisa")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The live catalogue of this run lives in a folder of its own; the answer goes nowhere
    // else than this process.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("BRISA_SERVICE_ENDPOINT_URL", "http://127.0.0.1:9/intfbrisa/ws/phoneintf");
    QCoreApplication application(argc, argv);
    // The log lines are not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
