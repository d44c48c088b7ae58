// The grid menu's layout: columns by orientation, gaps, spare height shared out between the
// rows, a single short row spread over the width, the content size, and the columns wider
// views take beyond the orientation's count.
#include "MosaicLayout.h"

#include <QTest>

using Origins = QList<QPointF>;

class TestMosaicLayout : public QObject
{
    Q_OBJECT

private slots:
    void placesTiles_data();
    void placesTiles();
    void aZeroColumnCountLaysOutOneColumn();
    void widerViewsTakeTheColumnsTheyHold_data();
    void widerViewsTakeTheColumnsTheyHold();
};

namespace {

Origins grid(const QList<qreal> &xs, const QList<qreal> &ys, int count)
{
    Origins origins;
    for (int i = 0; i < count; ++i)
        origins.append(QPointF(xs[i % xs.size()], ys[i / xs.size()]));
    return origins;
}

} // namespace

void TestMosaicLayout::placesTiles_data()
{
    QTest::addColumn<QSizeF>("bounds");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<quint32>("columns");
    QTest::addColumn<Origins>("origins");
    QTest::addColumn<QSizeF>("contentSize");

    // The spare 47 points go to the four gaps: 5 + round(11.75) = 17; the grid scrolls by one.
    QTest::newRow("portrait, 9 items, spare height shared out")
        << QSizeF(320, 367) << 9u << 3u << grid({ 5, 110, 215 }, { 17, 134, 251 }, 9) << QSizeF(320, 368);
    QTest::newRow("landscape, 9 items taller than the view")
        << QSizeF(480, 219) << 9u << 4u << grid({ 16, 132, 248, 364 }, { 16, 132, 248 }, 9)
        << QSizeF(480, 364);
    // 128.5 rounds up to 129; the short row is then spread over the width.
    QTest::newRow("portrait, 2 items in one short row")
        << QSizeF(320, 367) << 2u << 3u << Origins { { 40, 134 }, { 180, 134 } } << QSizeF(320, 368);
    QTest::newRow("portrait, 12 items taller than the view")
        << QSizeF(320, 367) << 12u << 3u << grid({ 5, 110, 215 }, { 5, 110, 215, 320 }, 12)
        << QSizeF(320, 425);
    QTest::newRow("no items") << QSizeF(320, 367) << 0u << 3u << Origins {} << QSizeF(320, 367);
    QTest::newRow("square bounds count as portrait")
        << QSizeF(320, 320) << 3u << 3u << grid({ 5, 110, 215 }, { 110 }, 3) << QSizeF(320, 320);
    QTest::newRow("landscape, one full row is not spread")
        << QSizeF(480, 219) << 4u << 4u << grid({ 16, 132, 248, 364 }, { 60 }, 4) << QSizeF(480, 220);
}

void TestMosaicLayout::placesTiles()
{
    QFETCH(QSizeF, bounds);
    QFETCH(quint32, count);
    QFETCH(quint32, columns);
    QFETCH(Origins, origins);
    QFETCH(QSizeF, contentSize);

    const MosaicLayoutResult result = layOutMosaic({ bounds, QSizeF(100, 100), 3, 4, count });

    QCOMPARE(result.columns, columns);
    QCOMPARE(result.origins, origins);
    QCOMPARE(result.contentSize, contentSize);
}

void TestMosaicLayout::aZeroColumnCountLaysOutOneColumn()
{
    const MosaicLayoutResult result = layOutMosaic({ QSizeF(320, 367), QSizeF(100, 100), 0, 0, 2 });

    QCOMPARE(result.columns, 1u);
    QCOMPARE(result.rows, 2u);
    QCOMPARE(result.origins.size(), 2);
    QCOMPARE(result.origins[0].x(), result.origins[1].x());
}

void TestMosaicLayout::widerViewsTakeTheColumnsTheyHold_data()
{
    QTest::addColumn<QSizeF>("bounds");
    QTest::addColumn<quint32>("columns");
    QTest::addColumn<float>("horizontalGap");

    // The classic phone keeps its frames: the width holds no more than the orientation's count.
    QTest::newRow("320 x 480, portrait") << QSizeF(320, 367) << 3u << 5.0f;
    QTest::newRow("320 x 480, landscape") << QSizeF(480, 219) << 4u << 16.0f;
    QTest::newRow("360 x 720") << QSizeF(360, 607) << 3u << 15.0f;
    QTest::newRow("412 x 915") << QSizeF(412, 802) << 3u << 28.0f;
    // (740 - 20) / 120 holds exactly six.
    QTest::newRow("740 x 360") << QSizeF(740, 247) << 6u << 20.0f;
    QTest::newRow("915 x 412") << QSizeF(915, 299) << 7u << 27.0f;
}

void TestMosaicLayout::widerViewsTakeTheColumnsTheyHold()
{
    QFETCH(QSizeF, bounds);
    QFETCH(quint32, columns);
    QFETCH(float, horizontalGap);

    MosaicLayoutInput input { bounds, QSizeF(100, 100), 3, 4, 20 };
    input.widthColumnGap = 20;
    const MosaicLayoutResult result = layOutMosaic(input);

    QCOMPARE(result.columns, columns);
    QCOMPARE(result.horizontalGap, horizontalGap);
    QCOMPARE(result.origins[columns - 1].y(), result.origins[0].y());
    QCOMPARE(result.origins[columns], QPointF(horizontalGap, result.origins[0].y() * 2 + 100));
    // Where the width holds no more columns, the tiles stand where the orientation puts them.
    const MosaicLayoutResult byOrientation = layOutMosaic({ bounds, QSizeF(100, 100), 3, 4, 20 });
    if (byOrientation.columns == columns)
        QCOMPARE(result.origins, byOrientation.origins);
}

QTEST_APPLESS_MAIN(TestMosaicLayout)
#include "tst_browse_mosaic_layout.moc"
