#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The recommendation records answer as a bar chart: one bar per month in the answer's order,
// as tall as the month's total and split into its successful part (from the bottom) and its
// failed part (on top of that). The same months as the records table, so one of them is
// always the other's picture.
namespace RecordsChart {

struct Bar
{
    // The element's month text, under the bar.
    QString months;
    // Nothing for a count that is no whole number (see JsonScalars::countOf): it draws as 0,
    // adds 0 to the sums, and marks the bar unknown.
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> succeeded;
    std::optional<std::int64_t> failed;
    // Fractions of the full bar height, 0 to 1. The parts never reach past the total, so an
    // answer whose parts do not add up never stretches the scale.
    double totalHeight = 0;
    double succeededHeight = 0;
    double failedHeight = 0;
    // Above the bar: the total, short enough for the bar ("12", "1.5万"), "?" after it when a
    // count is unknown.
    QString totalLabel;
    bool unknown = false;
    // What a screen reader says: "202401：推荐12笔，成功9笔，失败3笔", "未知" for a count that is not one.
    QString accessibleName;
};

struct Chart
{
    QList<Bar> bars;
    // The total the full bar height stands for: the largest known total (0: every bar is flat).
    std::int64_t scale = 0;
    // Sums of the known counts, saturated.
    std::int64_t totalSum = 0;
    std::int64_t succeededSum = 0;
    std::int64_t failedSum = 0;
    // "合计：推荐N笔，成功N笔，失败N笔".
    QString sumsLine;
    bool anyUnknown = false;
};

// The chart of a decrypted records answer; no bars when it holds no months.
Chart chartOf(const std::optional<QString> &decrypted);

// A count in at most four digits and a unit of ten thousand (万), a hundred million (亿) or a
// trillion (万亿), cut off rather than rounded up: 9999, 1.2万, 12万, 9999万, 1亿, 9007万亿.
QString shortCount(std::int64_t count);

} // namespace RecordsChart
