/*
 * Gives the screens shared colours, date texts, versions and alerts, and ties network changes to
 * those alerts. The current-time texts all read one replaceable clock through localNow, so a test
 * that swaps it moves them together. checkNetWork registers a single monitor for the process and
 * passes it updateAvailability, which turns each reported route into a message alert.
 */
#include "BRISAUtil.h"

#include "AlertView.h"
#include "ClientSettings.h"
#include "KeyChainUtil.h"
#include "NetworkStatusMonitor.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetworkStatus, "brisa.network")

namespace {

std::function<QDateTime()> &testableClock()
{
    // A local static is built on first use, so the clock is ready even for a call made during
    // static initialisation.
    static std::function<QDateTime()> current = [] { return QDateTime::currentDateTime(); };
    return current;
}

QDateTime localNow()
{
    // A replaced clock may answer in UTC; the conversion decides the day and month. At UTC+8, 31
    // January 23:30 UTC counts as 1 February.
    return testableClock()().toLocalTime();
}

} // namespace

QColor BRISAUtil::navigationBarBgColor()
{
    return QColor(52, 148, 194);
}

QColor BRISAUtil::bgGrayColor()
{
    return QColor(225, 225, 225);
}

QString BRISAUtil::formatToStdDate(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

// On 31 March 2024 the date becomes 29 February and the text "202402"; on 15 January 2024 it is
// "202312".
QString BRISAUtil::lastMonth()
{
    // QDate::addMonths keeps the year consistent and clamps the day to the target month.
    return localNow().date().addMonths(-1).toString(QStringLiteral("yyyyMM"));
}

QString BRISAUtil::thisMonth()
{
    return localNow().toString(QStringLiteral("yyyyMM"));
}

QString BRISAUtil::getTimeStamp()
{
    return localNow().toString(QStringLiteral("yyyyMMddHHmm"));
}

QString BRISAUtil::getDataVersion()
{
    // The shipped version stands in only when load returns nothing; a stored empty text would be
    // returned as it is.
    return KeyChainUtil::load(KeyChainUtil::KEY_DATA_VERSION)
        .value_or(QString::fromLatin1(shippedDataVersion));
}

QString BRISAUtil::getAppVersion()
{
    return ClientSettings::appVersion();
}

void BRISAUtil::setClockForTesting(std::function<QDateTime()> clockFunction)
{
    testableClock() = std::move(clockFunction);
}

void BRISAUtil::resetClockForTesting()
{
    testableClock() = [] { return QDateTime::currentDateTime(); };
}

AlertView *BRISAUtil::showAlertDialog(const QString &title, const QString &message)
{
    // Only a null title gets the default text; an empty, non-null one stays empty.
    auto *alert
        = new AlertView(title.isNull() ? QStringLiteral("提示") : title, message, QStringLiteral("确定"), {});
    alert->show();
    return alert;
}

AlertView *BRISAUtil::showHUD(const QString &message, QObject *requestOwner)
{
    auto *alert = new AlertView(message, {}, {}, {});
    alert->setShowsActivityIndicator(true);
    alert->dismissWhenDestroyed(requestOwner);
    alert->show();
    return alert;
}

void BRISAUtil::checkNetWork()
{
    if (NetworkStatusMonitor::processMonitor())
        return;
    // Lives as long as the application; it is never stopped.
    auto *monitor
        = new NetworkStatusMonitor(NetworkStatusMonitor::createRouteSource(), QCoreApplication::instance());
    // Registered before start, so a monitor that could not start stays in place and later calls do
    // not try again.
    NetworkStatusMonitor::setProcessMonitor(monitor);
    if (!monitor->start(&BRISAUtil::updateAvailability))
        qCDebug(lcNetworkStatus, "no network information on this device: route changes go unannounced");
}

void BRISAUtil::updateAvailability(NetworkStatusMonitor *monitor)
{
    if (!monitor)
        return;
    // The null titles passed below become the default title. The two reachable cases tag their
    // alerts, 99 for cellular and 88 for other media; the unreachable one sets no tag.
    switch (monitor->currentRoute()) {
    case NetworkStatusMonitor::Route::Cellular:
        showAlertDialog({}, QStringLiteral("数据2G/3G网络完成链接"))->setTag(99);
        break;
    case NetworkStatusMonitor::Route::OtherReachable:
        showAlertDialog({}, QStringLiteral("WIFI网络完成链接"))->setTag(88);
        break;
    case NetworkStatusMonitor::Route::NotReachable:
        showAlertDialog({}, QStringLiteral("网络无法链接"));
        break;
    }
}
