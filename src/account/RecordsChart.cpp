/*
 * Computes what the bar chart draws from the months that RecommendRecords::monthsOf finds. chartOf
 * works in two passes: barOf reads each month's counts and texts while the sums and the largest
 * total are gathered, then scale turns the counts into heights. The second pass cannot be merged
 * into the first, because a later month may raise the largest total.
 */
#include "RecordsChart.h"

#include "AnswerText.h"
#include "JsonScalars.h"
#include "RecommendRecords.h"

#include <algorithm>
#include <array>
#include <limits>

namespace RecordsChart {

namespace {

// Counts are never negative, so only the top can be passed.
std::int64_t saturatedSum(std::int64_t sum, std::int64_t count)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // Compares by subtraction because sum + count could itself overflow; largest - count cannot,
    // as count is not negative.
    return sum > largest - count ? largest : sum + count;
}

QString countPhrase(const char *what, const std::optional<std::int64_t> &count)
{
    return QString::fromUtf8(what)
        + (count ? QString::number(*count) + QStringLiteral("笔") : QStringLiteral("未知"));
}

Bar barOf(const QJsonObject &month)
{
    Bar bar;
    bar.months = AnswerText::displayText(month.value(u"months"));
    bar.total = JsonScalars::countOf(month.value(u"totalRecommend"));
    bar.succeeded = JsonScalars::countOf(month.value(u"succRecommend"));
    bar.failed = JsonScalars::countOf(month.value(u"failRecommend"));
    bar.unknown = !bar.total || !bar.succeeded || !bar.failed;
    // A known total with another count missing reads "12?", and a missing total leaves "?" alone.
    bar.totalLabel
        = (bar.total ? shortCount(*bar.total) : QString()) + (bar.unknown ? QStringLiteral("?") : QString());
    bar.accessibleName = bar.months + QStringLiteral("：") + countPhrase("推荐", bar.total)
        + QStringLiteral("，") + countPhrase("成功", bar.succeeded) + QStringLiteral("，")
        + countPhrase("失败", bar.failed);
    return bar;
}

// The parts within the total: the successful one first, the failed one in what is left.
void scale(Bar &bar, std::int64_t full)
{
    // Without any known total above 0 the heights keep their initial 0, which avoids dividing 0 by
    // 0.
    if (full == 0)
        return;
    const std::int64_t total = bar.total.value_or(0);
    // Each part is cut to the room left in the total. With total 12, succeeded 9, failed 5 and
    // full 24, failed becomes 3 and the heights are 0.5, 0.375 and 0.125. An unknown total counts
    // as 0 and flattens both parts.
    const std::int64_t succeeded = std::min(bar.succeeded.value_or(0), total);
    const std::int64_t failed = std::min(bar.failed.value_or(0), total - succeeded);
    bar.totalHeight = double(total) / double(full);
    bar.succeededHeight = double(succeeded) / double(full);
    bar.failedHeight = double(failed) / double(full);
}

} // namespace

QString shortCount(std::int64_t count)
{
    struct Unit
    {
        std::int64_t size;
        const char16_t *name;
    };
    // Must run from the largest unit to the smallest, as the loop takes the first one that fits.
    static constexpr std::array<Unit, 3> units { { { 1'000'000'000'000, u"万亿" }, { 100'000'000, u"亿" },
        { 10'000, u"万" } } };
    for (const Unit &unit : units) {
        if (count < unit.size)
            continue;
        const std::int64_t whole = count / unit.size;
        // One decimal is kept only below ten units, by integer division: 19999 gives whole 1 and
        // tenths 9999 * 10 / 10000 = 9, so "1.9万", while 125000 gives "12万". Zero tenths are
        // dropped: 10000 is "1万".
        const std::int64_t tenths = whole < 10 ? count % unit.size * 10 / unit.size : 0;
        const QString fraction = tenths > 0 ? QStringLiteral(".") + QString::number(tenths) : QString();
        return QString::number(whole) + fraction + QString::fromUtf16(unit.name);
    }
    return QString::number(count);
}

Chart chartOf(const std::optional<QString> &decrypted)
{
    Chart chart;
    for (const QJsonObject &month : RecommendRecords::monthsOf(decrypted)) {
        Bar bar = barOf(month);
        chart.scale = std::max(chart.scale, bar.total.value_or(0));
        chart.totalSum = saturatedSum(chart.totalSum, bar.total.value_or(0));
        chart.succeededSum = saturatedSum(chart.succeededSum, bar.succeeded.value_or(0));
        chart.failedSum = saturatedSum(chart.failedSum, bar.failed.value_or(0));
        chart.anyUnknown = chart.anyUnknown || bar.unknown;
        chart.bars.append(bar);
    }
    for (Bar &bar : chart.bars)
        scale(bar, chart.scale);
    chart.sumsLine = QStringLiteral("合计：推荐%1笔，成功%2笔，失败%3笔")
                         .arg(chart.totalSum)
                         .arg(chart.succeededSum)
                         .arg(chart.failedSum);
    return chart;
}

} // namespace RecordsChart
