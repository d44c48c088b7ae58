// The grid menu's layout: columns by orientation, gaps, spare height shared out between the
// rows, a single short row spread over the width, and the content size.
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

QTEST_APPLESS_MAIN(TestMosaicLayout)
#include "tst_shell_mosaic_layout.moc"
