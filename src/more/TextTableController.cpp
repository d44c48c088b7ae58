#include "TextTableController.h"

#include "LongTextRowHeight.h"

TextTableController::TextTableController(QObject *parent)
    : TableScreen(parent)
{
    attachTable(m_rows);
}

void TextTableController::setSectionTitles(const QStringList &titles)
{
    m_sectionTitles = titles;
    m_rows.reloadData();
}

void TextTableController::setTableWidth(qreal width)
{
    if (qFuzzyCompare(width, m_tableWidth) || width <= 0)
        return;
    m_tableWidth = width;
    emit tableWidthChanged();
    // Before loading the width is only stored; afterwards a reload is needed because
    // longTextRowHeight measures text against it.
    if (isViewLoaded())
        m_rows.reloadData();
}

qreal TextTableController::longTextRowHeight(
    const QString &measuredText, qreal threshold, qreal minimum) const
{
    return LongTextRowHeight::rowHeight(
        LongTextRowHeight::measuredHeight(measuredText, m_tableWidth), threshold, minimum);
}
