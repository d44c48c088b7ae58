// The focus ring stands out from every colour of the look it can be drawn on: a contrast ratio
// of at least 3:1 (WCAG's for what shows a control's state), worked out here from the sRGB
// definition, for each of the theme's colours; a translucent one over white and over black.
#include "Theme.h"

#include <QMetaProperty>
#include <QTest>

#include <cmath>

namespace {

double luminance(const QColor &colour)
{
    const auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor &top, const QColor &ground)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + ground.redF() * (1 - a)),
        float(top.greenF() * a + ground.greenF() * (1 - a)),
        float(top.blueF() * a + ground.blueF() * (1 - a)));
}

} // namespace

class TestFocusLook : public QObject
{
    Q_OBJECT

private slots:
    void ringStandsOutFromEveryThemeColour_data();
    void ringStandsOutFromEveryThemeColour();
    void ringColourIsTheOneThatStandsOutMore();
};

void TestFocusLook::ringStandsOutFromEveryThemeColour_data()
{
    QTest::addColumn<QColor>("surface");
    Theme theme;
    const QMetaObject *meta = theme.metaObject();
    int colours = 0;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (property.metaType() != QMetaType::fromType<QColor>() || name.startsWith(QLatin1String("focus")))
            continue;
        ++colours;
        const auto colour = property.read(&theme).value<QColor>();
        if (colour.alpha() == 255) {
            QTest::addRow("%s", property.name()) << colour;
            continue;
        }
        QTest::addRow("%s over white", property.name()) << over(colour, Qt::white);
        QTest::addRow("%s over black", property.name()) << over(colour, Qt::black);
    }
    QVERIFY2(colours > 0, "the theme lists its colours as properties");
}

void TestFocusLook::ringStandsOutFromEveryThemeColour()
{
    QFETCH(QColor, surface);
    const QColor ring = Theme::focusColorOn(surface);
    QVERIFY2(contrast(ring, surface) >= 3.0,
        qPrintable(QStringLiteral("%1 on %2: %3:1")
                       .arg(ring.name(), surface.name())
                       .arg(contrast(ring, surface), 0, 'f', 2)));
}

void TestFocusLook::ringColourIsTheOneThatStandsOutMore()
{
    // The dark ring on the light screens and cards, the light one on the dark bars.
    QCOMPARE(Theme::focusColorOn(Qt::white), Theme::focusColor());
    QCOMPARE(Theme::focusColorOn(Theme::bgGrayColor()), Theme::focusColor());
    QCOMPARE(Theme::focusColorOn(Theme::tabBarMiddleColor()), Theme::focusOnDarkColor());
    QCOMPARE(Theme::focusColorOn(Theme::progressPanelColor().toRgb()), Theme::focusOnDarkColor());
    QVERIFY(contrast(Theme::focusColor(), Theme::focusOnDarkColor()) >= 3.0);
}

QTEST_GUILESS_MAIN(TestFocusLook)
#include "tst_toolkit_focus_look.moc"
