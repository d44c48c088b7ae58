#include "more/LongTextRowHeight.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRectF>

#include <algorithm>

namespace LongTextRowHeight {

qreal measuredHeight(const QString &text, qreal width)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(fontPixelSize);
    const QFontMetricsF metrics(font);
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, boxHeight), Qt::TextWordWrap, text);
    return std::min(needed.height(), boxHeight);
}

qreal rowHeight(qreal measuredHeight, qreal threshold, qreal minimum)
{
    const double h = measuredHeight;
    if (h * 1.6 > threshold)
        return static_cast<float>(h * 1.1);
    return minimum;
}

} // namespace LongTextRowHeight
