/*
 * Keeps the positions of two wheels and the text chosen with them. setDefultDate places both
 * wheels from a text; from then on each reported move goes through
 * pickerViewDidSelectRowInComponent, which rebuilds the text with formatDate. A wheel row is a
 * position in the long repeated run, while m_currRowOfYear and m_currRowOfMonth are list indexes;
 * wrapped turns the first into the second.
 */
#include "PickerController.h"

#include <algorithm>
#include <cstdlib>

PickerController::PickerController(const QRectF &frame, const QStringList &yearArr,
    const QStringList &monthArr, const QStringList &monthDigitArr, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
    , m_yearsName(yearArr)
    , m_monthName(monthArr)
    , m_monthOfDigitArr(monthDigitArr)
    , m_rows(int(yearArr.size() * monthArr.size() * rowsPerEntry))
{ }

// Folds a row into 0 to count - 1, or gives -1 for an empty list. The second remainder is there
// for negative rows, since C++ keeps the sign: -1 with 12 entries gives -1, then 11.
int PickerController::wrapped(int row, qsizetype count)
{
    if (count <= 0)
        return -1;
    const int n = int(count);
    return ((row % n) + n) % n;
}

int PickerController::rowOfYear(const QString &year) const
{
    const qsizetype listed = m_yearsName.indexOf(year);
    if (listed >= 0)
        return int(listed);
    if (m_yearsName.isEmpty())
        return 0;
    bool isNumber = false;
    const int wanted = year.toInt(&isNumber);
    if (!isNumber)
        return 0;
    // The strict comparison keeps the earlier of two equally near years. With 2012 to 2020 listed,
    // 2030 ends on index 8, the year 2020.
    int nearest = 0;
    for (qsizetype i = 0; i < m_yearsName.size(); ++i) {
        if (std::abs(m_yearsName.at(i).toInt() - wanted) < std::abs(m_yearsName.at(nearest).toInt() - wanted))
            nearest = int(i);
    }
    return nearest;
}

void PickerController::setDefultDate(const QString &date)
{
    m_currRowOfYear = rowOfYear(date.left(4));
    m_currRowOfMonth = int(std::max<qsizetype>(0, m_monthOfDigitArr.indexOf(date.mid(4, 2))));
    // Half the run is a multiple of both list lengths: the middle row shows the first entry.
    selectRow(m_rows / 2 + m_currRowOfYear, YearComponent, true);
    // With 9 years and 12 months there are 10800 rows; half is 5400, so "03" (index 2) stands on
    // row 5402, and 5402 % 12 is 2 again.
    selectRow(m_rows / 2 + m_currRowOfMonth, MonthComponent, true);
    setOutPrintData(date);
}

QString PickerController::formatDate(const QString &year, const QString &month) const
{
    const qsizetype index = m_monthName.indexOf(month);
    // The name's index is used in the list of codes, so the second test covers a code list shorter
    // than the name list.
    if (index < 0 || index >= m_monthOfDigitArr.size())
        return {};
    return year + m_monthOfDigitArr.at(index);
}

int PickerController::pickerViewNumberOfRowsInComponent(int) const
{
    return m_rows;
}

int PickerController::pickerViewWidthForComponent(int) const
{
    return componentWidth;
}

QString PickerController::pickerViewTitleForRowForComponent(int row, int component) const
{
    const QStringList &list = component == YearComponent ? m_yearsName : m_monthName;
    const int index = wrapped(row, list.size());
    return index < 0 ? QString() : list.at(index);
}

void PickerController::pickerViewDidSelectRowInComponent(int row, int component)
{
    if (component == YearComponent || component == MonthComponent)
        m_selectedRows[component] = row;
    if (component == YearComponent && row >= 0) {
        emit componentsReloaded();
        // An empty list makes wrapped return -1; the index then stays 0, and value() below reads
        // an empty text.
        m_currRowOfYear = std::max(0, wrapped(row, m_yearsName.size()));
    } else if (component == MonthComponent && row >= 0) {
        m_currRowOfMonth = std::max(0, wrapped(row, m_monthName.size()));
    }
    setOutPrintData(formatDate(m_yearsName.value(m_currRowOfYear), m_monthName.value(m_currRowOfMonth)));
}

int PickerController::selectedRowInComponent(int component) const
{
    if (component != YearComponent && component != MonthComponent)
        return -1;
    return m_selectedRows[component];
}

void PickerController::selectRow(int row, int component, bool animated)
{
    m_selectedRows[component] = row;
    emit rowSelected(component, row, animated);
}

void PickerController::setOutPrintData(const QString &text)
{
    if (m_outPrintData == text)
        return;
    m_outPrintData = text;
    emit outPrintDataChanged();
}
