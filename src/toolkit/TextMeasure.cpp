/*
 * Lays the text out line by line and adds up the line heights until the text or the limit runs
 * out, so lines beyond the limit are not added.
 */
#include "TextMeasure.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace TextMeasure {

qreal wrappedHeight(const QString &text, int pixelSize, qreal width, qreal heightLimit)
{
    if (text.isEmpty())
        return 0;
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    // A text layout takes line separators, not line feeds, as forced breaks.
    QTextLayout layout(QString(text).replace(u'\n', QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && height < heightLimit;
         line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    // The last line may overshoot: 20-pixel lines under a limit of 50 add up to 60, and 50 is
    // returned.
    return std::min(height, heightLimit);
}

} // namespace TextMeasure
