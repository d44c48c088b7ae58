// The images built from the SVG sources: present under their names, of their size, and
// real pictograms rather than empty or filled squares.
#include "BarButtonItem.h"
#include "ImageResources.h"

#include <QFile>
#include <QTest>

class TestToolkitImages : public QObject
{
    Q_OBJECT

private slots:
    void imageIsALegiblePictogram_data();
    void imageIsALegiblePictogram();
    void systemBarItemsHaveTheirIcons();
};

// `side` is the expected width and height in pixels. The dense variant is asked for by its own
// file name and has twice the side: 2 x 30 = 60.
void TestToolkitImages::imageIsALegiblePictogram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");

    QTest::newRow("catalogue tab") << "tabbar_busi.png" << 30;
    QTest::newRow("account tab") << "tabbar_user.png" << 30;
    QTest::newRow("more tab") << "tabbar_more.png" << 30;
    QTest::newRow("catalogue tab, dense screens") << "tabbar_busi@2x.png" << 60;
}

// Counts the inked pixels and wants more than a tenth and less than eight tenths of the square:
// for side 30, area 900, that is 91 to 719 pixels.
void TestToolkitImages::imageIsALegiblePictogram()
{
    QFETCH(QString, name);
    QFETCH(int, side);

    const QImage image = ImageResources::imageNamed(name);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), QSize(side, side));

    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha runs from 0 to 255, so a pixel counts when it is more than half opaque,
            // whatever its colour; faint edges do not.
            if (qAlpha(image.pixel(x, y)) > 128)
                ++inked;
        }
    }
    const int area = side * side;
    QVERIFY2(inked > area / 10 && inked < area * 8 / 10,
        qPrintable(QString("%1 of %2 pixels inked").arg(inked).arg(area)));
    // An unknown name gives a null image, so the isNull() check above does tell a missing picture.
    QVERIFY(ImageResources::imageNamed("no_such_image.png").isNull());
}

void TestToolkitImages::systemBarItemsHaveTheirIcons()
{
    using Item = BarButtonItem::SystemItem;
    // These kinds show an icon and no title, so the accessible name is their only wording. Done,
    // checked last, shows a title.
    for (Item kind : { Item::Search, Item::Trash, Item::Add }) {
        BarButtonItem item(kind);
        const QString path = item.iconSource().toString().mid(3); // "qrc:/..." -> ":/..."
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(item.displayTitle().isEmpty());
        QVERIFY(!item.accessibleName().isEmpty());
    }
    QCOMPARE(BarButtonItem(Item::Done).displayTitle(), "完成");
}

QTEST_GUILESS_MAIN(TestToolkitImages)
#include "tst_toolkit_images.moc"
