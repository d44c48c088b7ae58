#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cmath>

// The client's look, defined once: its colours, its font (a CJK family at a base pixel size)
// and the fixed bar heights, in logical pixels. The screens' C++ state reads the functions;
// the views read the same values as the QML singleton Theme. TextMeasure measures in the
// application font, which BrisaViews::initialize() sets from fontFamily() and fontPixelSize().
class Theme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize CONSTANT)
    Q_PROPERTY(int statusBarHeight READ statusBarHeight CONSTANT)
    Q_PROPERTY(int navigationBarHeight READ navigationBarHeight CONSTANT)
    Q_PROPERTY(int tabBarHeight READ tabBarHeight CONSTANT)

    // The bars
    Q_PROPERTY(QColor navigationBarBgColor READ navigationBarBgColor CONSTANT)
    Q_PROPERTY(QColor tabBarTopColor READ tabBarTopColor CONSTANT)
    Q_PROPERTY(QColor tabBarMiddleColor READ tabBarMiddleColor CONSTANT)
    Q_PROPERTY(QColor tabBarBottomColor READ tabBarBottomColor CONSTANT)
    Q_PROPERTY(QColor tabSelectedColor READ tabSelectedColor CONSTANT)
    Q_PROPERTY(QColor tabTitleColor READ tabTitleColor CONSTANT)
    Q_PROPERTY(QColor doneButtonColor READ doneButtonColor CONSTANT)
    // Screens and tables
    Q_PROPERTY(QColor bgGrayColor READ bgGrayColor CONSTANT)
    Q_PROPERTY(QColor loginBgColor READ loginBgColor CONSTANT)
    Q_PROPERTY(QColor lightGrayColor READ lightGrayColor CONSTANT)
    Q_PROPERTY(QColor separatorColor READ separatorColor CONSTANT)
    Q_PROPERTY(QColor rowSeparatorColor READ rowSeparatorColor CONSTANT)
    Q_PROPERTY(QColor tableBorderColor READ tableBorderColor CONSTANT)
    Q_PROPERTY(QColor cellPressedColor READ cellPressedColor CONSTANT)
    Q_PROPERTY(QColor selectionColor READ selectionColor CONSTANT)
    Q_PROPERTY(QColor detailTextColor READ detailTextColor CONSTANT)
    Q_PROPERTY(QColor valueTextColor READ valueTextColor CONSTANT)
    Q_PROPERTY(QColor labelTextColor READ labelTextColor CONSTANT)
    Q_PROPERTY(QColor headerTextColor READ headerTextColor CONSTANT)
    Q_PROPERTY(QColor hintTextColor READ hintTextColor CONSTANT)
    Q_PROPERTY(QColor accessoryColor READ accessoryColor CONSTANT)
    Q_PROPERTY(QColor systemGrayColor READ systemGrayColor CONSTANT)
    Q_PROPERTY(QColor sectionHeaderTopColor READ sectionHeaderTopColor CONSTANT)
    Q_PROPERTY(QColor sectionHeaderBottomColor READ sectionHeaderBottomColor CONSTANT)
    Q_PROPERTY(QColor sectionHeaderShadowColor READ sectionHeaderShadowColor CONSTANT)
    // Text fields, switches, the month chooser
    Q_PROPERTY(QColor fieldBorderColor READ fieldBorderColor CONSTANT)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor CONSTANT)
    Q_PROPERTY(QColor switchBorderColor READ switchBorderColor CONSTANT)
    Q_PROPERTY(QColor pickerEdgeColor READ pickerEdgeColor CONSTANT)
    Q_PROPERTY(QColor pickerCentreColor READ pickerCentreColor CONSTANT)
    Q_PROPERTY(QColor pickerSelectionBorderColor READ pickerSelectionBorderColor CONSTANT)
    // The search bar
    Q_PROPERTY(QColor searchBarTopColor READ searchBarTopColor CONSTANT)
    Q_PROPERTY(QColor searchBarBottomColor READ searchBarBottomColor CONSTANT)
    Q_PROPERTY(QColor searchBarLineColor READ searchBarLineColor CONSTANT)
    Q_PROPERTY(QColor searchFieldBorderColor READ searchFieldBorderColor CONSTANT)
    Q_PROPERTY(QColor searchPlaceholderColor READ searchPlaceholderColor CONSTANT)
    Q_PROPERTY(QColor cancelButtonBorderColor READ cancelButtonBorderColor CONSTANT)
    Q_PROPERTY(QColor cancelButtonTopColor READ cancelButtonTopColor CONSTANT)
    Q_PROPERTY(QColor cancelButtonBottomColor READ cancelButtonBottomColor CONSTANT)
    Q_PROPERTY(QColor cancelButtonPressedTopColor READ cancelButtonPressedTopColor CONSTANT)
    Q_PROPERTY(QColor cancelButtonPressedBottomColor READ cancelButtonPressedBottomColor CONSTANT)
    // The home grid
    Q_PROPERTY(QColor tileBorderColor READ tileBorderColor CONSTANT)
    Q_PROPERTY(QColor tileTextColor READ tileTextColor CONSTANT)
    Q_PROPERTY(QColor tilePressedColor READ tilePressedColor CONSTANT)
    // Alerts, sheets, toasts, the SMS composer
    Q_PROPERTY(QColor dimColor READ dimColor CONSTANT)
    Q_PROPERTY(QColor panelColor READ panelColor CONSTANT)
    Q_PROPERTY(QColor progressPanelColor READ progressPanelColor CONSTANT)
    Q_PROPERTY(QColor buttonPressedColor READ buttonPressedColor CONSTANT)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor CONSTANT)
    Q_PROPERTY(QColor destructiveColor READ destructiveColor CONSTANT)
    Q_PROPERTY(QColor captionColor READ captionColor CONSTANT)
    Q_PROPERTY(QColor toastColor READ toastColor CONSTANT)
    Q_PROPERTY(QColor messageBubbleColor READ messageBubbleColor CONSTANT)
    Q_PROPERTY(QColor messageBubbleBorderColor READ messageBubbleBorderColor CONSTANT)
    // The keyboard focus
    Q_PROPERTY(QColor focusColor READ focusColor CONSTANT)
    Q_PROPERTY(QColor focusOnDarkColor READ focusOnDarkColor CONSTANT)
    Q_PROPERTY(int focusLineWidth READ focusLineWidth CONSTANT)

public:
    using QObject::QObject;

    // One family name, matched against the installed fonts; Qt substitutes another family when it
    // is absent, and text widths and line heights may then change.
    static QString fontFamily() { return QStringLiteral("WenQuanYi Micro Hei"); }
    // Pixels, not points, so it suits QFont::setPixelSize and must stay above zero.
    static int fontPixelSize() { return 17; }

    // The three bars take 20 + 44 + 49 = 113 pixels together.
    static int statusBarHeight() { return 20; }
    // The same number as TableRow::defaultHeight but not tied to it, so changing one leaves the
    // other at 44.
    static int navigationBarHeight() { return 44; }
    static int tabBarHeight() { return 49; }

    // The bars
    static QColor navigationBarBgColor() { return QColor(52, 148, 194); }
    // A bare hex number is read as red, green and blue bytes, and this constructor ignores the
    // alpha byte, so 0x3b3b3b is opaque with 59 in each channel. Adding a leading alpha byte here
    // would have no effect; the translucent colours use fromRgbF instead.
    static QColor tabBarTopColor() { return QColor(0x3b3b3b); }
    static QColor tabBarMiddleColor() { return QColor(0x1c1c1c); }
    // The darkest of the three: each channel falls from 59 to 28 to 10 going down the bar.
    static QColor tabBarBottomColor() { return QColor(0x0a0a0a); }
    // White at 14 percent lightens what lies beneath instead of hiding it: over the middle colour,
    // 28 + 0.14 × (255 - 28) gives about 60. An opaque value here would cover what is under it.
    static QColor tabSelectedColor() { return QColor::fromRgbF(1, 1, 1, 0.14); }
    // The same grey as fieldBorderColor and searchPlaceholderColor, but each getter has its own
    // literal, so a change here does not reach them.
    static QColor tabTitleColor() { return QColor(0x9a9a9a); }
    static QColor doneButtonColor() { return QColor(0x2a6fd6); }

    // Screens and tables
    static QColor bgGrayColor() { return QColor(225, 225, 225); }
    static QColor loginBgColor() { return QColor(230, 230, 230); }
    // The platform's light grey (#AAAAAA), for separators.
    static QColor lightGrayColor() { return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3); }
    static QColor separatorColor() { return QColor(0xc8c7cc); }
    // Lighter than separatorColor and lightGrayColor: 224 per channel against about 200 and 170.
    static QColor rowSeparatorColor() { return QColor(0xe0e0e0); }
    static QColor tableBorderColor() { return QColor(0xacacac); }
    static QColor cellPressedColor() { return QColor(0xd9e6f2); }
    static QColor selectionColor() { return QColor(0x0a7cf0); }
    static QColor detailTextColor() { return QColor(0x808080); }
    static QColor valueTextColor() { return QColor(0x385487); }
    static QColor labelTextColor() { return QColor(0x526d9e); }
    static QColor headerTextColor() { return QColor(0x4c566c); }
    static QColor hintTextColor() { return QColor(50, 50, 50); }
    static QColor accessoryColor() { return QColor(0x999999); }
    // Chevrons and the search glass.
    static QColor systemGrayColor() { return QColor(0x8e8e93); }
    static QColor sectionHeaderTopColor() { return QColor(0xa4b3c1); }
    static QColor sectionHeaderBottomColor() { return QColor(0x8a9bab); }
    // Darker than both header colours: red goes 164, 138, 107 from top to bottom to shadow.
    static QColor sectionHeaderShadowColor() { return QColor(0x6b7a88); }

    // Text fields, switches, the month chooser
    static QColor fieldBorderColor() { return QColor(0x9a9a9a); }
    static QColor placeholderColor() { return QColor(0xb3b3b3); }
    static QColor switchBorderColor() { return QColor(0xb4b4b4); }
    static QColor pickerEdgeColor() { return QColor(0xd9dbe3); }
    // White at the centre against 217, 219, 227 at the edge, so the middle is the brighter part.
    static QColor pickerCentreColor() { return QColor(0xffffff); }
    static QColor pickerSelectionBorderColor() { return QColor(0x8e9aad); }

    // The search bar
    static QColor searchBarTopColor() { return QColor(0xc9d3dc); }
    // Red falls by 36 from the top colour (201 to 165), so swapping the two would turn the shading
    // upside down.
    static QColor searchBarBottomColor() { return QColor(0xa5b3c0); }
    static QColor searchBarLineColor() { return QColor(0x7f8d99); }
    static QColor searchFieldBorderColor() { return QColor(0x8a96a2); }
    static QColor searchPlaceholderColor() { return QColor(0x9a9a9a); }
    static QColor cancelButtonBorderColor() { return QColor(0x56687a); }
    static QColor cancelButtonTopColor() { return QColor(0x9aabbc); }
    static QColor cancelButtonBottomColor() { return QColor(0x6f8297); }
    // One step below the normal bottom colour in green and blue, so the pressed colours start
    // about where the unpressed ones end and darken from there.
    static QColor cancelButtonPressedTopColor() { return QColor(0x6f8196); }
    static QColor cancelButtonPressedBottomColor() { return QColor(0x4b5d70); }

    // The home grid
    static QColor tileBorderColor() { return QColor::fromRgbF(0.4, 0.4, 0.4, 0.4); }
    static QColor tileTextColor() { return QColor(0x333333); }
    // Black at 12 percent darkens rather than replaces: white beneath becomes 255 × 0.88, about
    // 224.
    static QColor tilePressedColor() { return QColor::fromRgbF(0, 0, 0, 0.12); }

    // Alerts, sheets, toasts, the SMS composer
    static QColor dimColor() { return QColor::fromRgbF(0, 0, 0, 0.4); }
    // Almost opaque, so just 2 percent of the backdrop shows through. Over black, a channel comes
    // to 0.97 × 0.98 × 255, about 242.
    static QColor panelColor() { return QColor::fromRgbF(0.97, 0.97, 0.97, 0.98); }
    // White beneath drops to 51 and black stays black, so the panel is dark whatever lies behind
    // it.
    static QColor progressPanelColor() { return QColor::fromRgbF(0, 0, 0, 0.8); }
    // Weaker than tilePressedColor: white beneath drops to about 235 instead of 224.
    static QColor buttonPressedColor() { return QColor::fromRgbF(0, 0, 0, 0.08); }
    static QColor buttonTextColor() { return QColor(0x1f6fb2); }
    static QColor destructiveColor() { return QColor(0xe0262b); }
    static QColor captionColor() { return QColor(0x6d6d72); }
    // Slightly more see-through than progressPanelColor: white beneath comes out near 64 instead
    // of 51.
    static QColor toastColor() { return QColor::fromRgbF(0, 0, 0, 0.75); }
    static QColor messageBubbleColor() { return QColor(0xdcf1c8); }
    // A darker shade of the bubble colour, red 183 against 220, so the outline shows against the
    // fill.
    static QColor messageBubbleBorderColor() { return QColor(0xb7d99a); }

    // The keyboard focus: a ring in one of two colours, whichever stands out more from the
    // surface it is drawn on (a navy one on the light screens, a pale yellow one on the dark
    // bars), so that it stands out from every colour of the look.
    static QColor focusColor() { return QColor(0x0b1f44); }
    static QColor focusOnDarkColor() { return QColor(0xfff19a); }
    static int focusLineWidth() { return 2; }
    Q_INVOKABLE static QColor focusColorOn(const QColor &surface)
    {
        const double ground = relativeLuminance(surface);
        const auto standOut = [ground](const QColor &ring) {
            const double lum = relativeLuminance(ring);
            return (std::max(lum, ground) + 0.05) / (std::min(lum, ground) + 0.05);
        };
        return standOut(focusColor()) >= standOut(focusOnDarkColor()) ? focusColor() : focusOnDarkColor();
    }

private:
    // The relative luminance of sRGB colours, as contrast ratios are worked out.
    static double relativeLuminance(const QColor &colour)
    {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
            + 0.0722 * linear(colour.blueF());
    }
};
