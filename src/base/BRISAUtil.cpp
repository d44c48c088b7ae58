#include "app/BRISAUtil.h"

#include "app/ClientSettings.h"
#include "app/KeyChainUtil.h"

namespace {

std::function<QDateTime()> &testableClock()
{
    static std::function<QDateTime()> current = [] { return QDateTime::currentDateTime(); };
    return current;
}

QDateTime localNow()
{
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
    return KeyChainUtil::load(QString::fromLatin1(KeyChainUtil::KEY_DATA_VERSION))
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
