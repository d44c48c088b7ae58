#include "recommend/RecommendLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>

namespace RecommendLayout {

qreal measuredTextHeight(const QString &text, int width)
{
    if (text.isEmpty())
        return 0;
    QFont font = QGuiApplication::font();
    font.setPixelSize(fontPixelSize);
    const QFontMetrics metrics(font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, measureHeightLimit), Qt::TextWordWrap, text);
    return std::min(bounds.height(), measureHeightLimit);
}

qreal busiRecommendContentHeight(qreal viewHeight, qreal descriptionBoxHeight)
{
    const double run = 2.0 * viewHeight / 3.0 + descriptionBoxHeight;
    return run > 1.1 * viewHeight ? run : 1.01 * viewHeight;
}

qreal qinyouNetContentHeight(qreal viewHeight, qreal descriptionBoxHeight)
{
    const double run = 0.75 * viewHeight + descriptionBoxHeight;
    return run > 1.1 * viewHeight ? run : 1.03 * viewHeight;
}

Frames busiRecommendFrames(const QSizeF &view, const QString &description)
{
    const qreal w = view.width();
    const qreal h = view.height();
    const qreal descriptionHeight = measuredTextHeight(description, busiRecommendMeasureWidth) + 15;
    Frames layout;
    layout.frames = {
        { QStringLiteral("scrollView"), QRectF(0, 0, w, h) },
        { QStringLiteral("backgroundButton"), QRectF(0, 0, w, h) },
        { QStringLiteral("phoneLabel"), QRectF(10, 5, 300, 40) },
        { QStringLiteral("phoneTextField"), QRectF(10, 40, w - 20, 40) },
        { QStringLiteral("busiNameLabel"), QRectF(10, 80, 300, 40) },
        { QStringLiteral("busiNameTextview"), QRectF(10, 115, w - 22, 35) },
        { QStringLiteral("busiDescLabel"), QRectF(10, 155, 200, 40) },
        { QStringLiteral("busiDescTextView"), QRectF(10, 190, w - 23, descriptionHeight) },
    };
    layout.contentSize = QSizeF(w, busiRecommendContentHeight(h, descriptionHeight));
    return layout;
}

Frames qinyouNetFrames(const QSizeF &view, const QString &description)
{
    const qreal w = view.width();
    const qreal h = view.height();
    const qreal descriptionHeight = measuredTextHeight(description, qinyouNetMeasureWidth) + 10;
    Frames layout;
    layout.frames = {
        { QStringLiteral("scrollView"), QRectF(0, 0, w, h) },
        { QStringLiteral("backgroundButton"), QRectF(0, 0, w, h) },
        { QStringLiteral("mainPhoneLabel"), QRectF(10, 5, 300, 40) },
        { QStringLiteral("mainPhoneTextField"), QRectF(10, 40, w - 20, 40) },
        { QStringLiteral("subPhoneLabel"), QRectF(10, 80, 300, 40) },
        { QStringLiteral("subPhoneTextField"), QRectF(10, 115, w - 20, 40) },
        { QStringLiteral("busiNameLabel"), QRectF(10, 155, 300, 40) },
        { QStringLiteral("busiNameTextview"), QRectF(10, 190, w - 21, 35) },
        { QStringLiteral("busiDescLabel"), QRectF(10, 230, 200, 40) },
        { QStringLiteral("busiDescTextView"), QRectF(10, 265, w - 21, descriptionHeight) },
    };
    layout.contentSize = QSizeF(w, qinyouNetContentHeight(h, descriptionHeight));
    return layout;
}

} // namespace RecommendLayout
