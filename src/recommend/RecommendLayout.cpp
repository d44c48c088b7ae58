#include "RecommendLayout.h"

#include "TextMeasure.h"

#include <QList>

#include <algorithm>

namespace RecommendLayout {

qreal measuredTextHeight(const QString &text, int width)
{
    return TextMeasure::wrappedHeight(text, fontPixelSize, width, measureHeightLimit);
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

namespace {

// The forms stack rows 75 apart from y 5: a caption 40 high, its control 35 below the row's top.
constexpr qreal firstRowY = 5;
constexpr qreal rowStep = 75;
constexpr qreal controlOffset = 35;
constexpr qreal leftMargin = 10;
constexpr qreal captionHeight = 40;
constexpr qreal numberFieldHeight = 40;
constexpr qreal nameBoxHeight = 35;

struct NumberRow
{
    QString caption;
    QString field;
};

void addRow(QVariantMap &frames, qreal y, const QString &caption, qreal captionWidth, const QString &control,
    const QSizeF &controlSize)
{
    frames.insert(caption, QRectF(leftMargin, y, captionWidth, captionHeight));
    frames.insert(control, QRectF(QPointF(leftMargin, y + controlOffset), controlSize));
}

// The number rows in order, then the business's name and description; the text boxes are
// `nameInset` and `descriptionInset` narrower than the view.
QVariantMap formFrames(const QSizeF &view, const QList<NumberRow> &numberRows, qreal nameInset,
    qreal descriptionInset, qreal descriptionHeight)
{
    const qreal w = view.width();
    QVariantMap frames {
        { QStringLiteral("scrollView"), QRectF(QPointF(0, 0), view) },
        { QStringLiteral("backgroundButton"), QRectF(QPointF(0, 0), view) },
    };
    qreal y = firstRowY;
    for (const NumberRow &row : numberRows) {
        addRow(frames, y, row.caption, 300, row.field, QSizeF(w - 20, numberFieldHeight));
        y += rowStep;
    }
    addRow(frames, y, QStringLiteral("busiNameLabel"), 300, QStringLiteral("busiNameTextview"),
        QSizeF(w - nameInset, nameBoxHeight));
    y += rowStep;
    addRow(frames, y, QStringLiteral("busiDescLabel"), 200, QStringLiteral("busiDescTextView"),
        QSizeF(w - descriptionInset, descriptionHeight));
    return frames;
}

// The content reaches at least 10 below the description box: in a short window (a phone
// turned on its side) the height rules alone would leave the box's end out of reach.
qreal reachingHeight(qreal ruleHeight, const QVariantMap &frames)
{
    return std::max(ruleHeight, frames.value(QStringLiteral("busiDescTextView")).toRectF().bottom() + 10);
}

} // namespace

Frames busiRecommendFrames(const QSizeF &view, const QString &description)
{
    const qreal descriptionHeight = measuredTextHeight(description, busiRecommendMeasureWidth) + 15;
    Frames layout;
    layout.frames = formFrames(view, { { QStringLiteral("phoneLabel"), QStringLiteral("phoneTextField") } },
        22, 23, descriptionHeight);
    layout.contentSize = QSizeF(view.width(),
        reachingHeight(busiRecommendContentHeight(view.height(), descriptionHeight), layout.frames));
    return layout;
}

Frames qinyouNetFrames(const QSizeF &view, const QString &description)
{
    const qreal descriptionHeight = measuredTextHeight(description, qinyouNetMeasureWidth) + 10;
    Frames layout;
    layout.frames = formFrames(view,
        { { QStringLiteral("mainPhoneLabel"), QStringLiteral("mainPhoneTextField") },
            { QStringLiteral("subPhoneLabel"), QStringLiteral("subPhoneTextField") } },
        21, 21, descriptionHeight);
    layout.contentSize = QSizeF(view.width(),
        reachingHeight(qinyouNetContentHeight(view.height(), descriptionHeight), layout.frames));
    return layout;
}

} // namespace RecommendLayout
