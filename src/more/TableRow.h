#pragma once

#include <QString>

// What one cell of a More-tab table shows and how it takes touches. The screens fill these;
// the views only draw them.
struct TableRow
{
    enum class Style { Default, Value1 };
    enum class Accessory { None, DisclosureIndicator };

    int section = 0;
    int row = 0;
    // The title of the row's section, drawn above its first row; empty for none.
    QString sectionTitle;
    Style style = Style::Default;
    QString text;
    // The text at the right of a Value1 cell.
    QString detailText;
    QString imageName;
    Accessory accessory = Accessory::None;
    qreal height = defaultHeight;
    // Unlimited lines, wrapped by words.
    bool multiline = false;
    // False: the cell ignores touches.
    bool userInteractionEnabled = true;
    // False: a touch selects the row without highlighting it.
    bool highlightsWhenTouched = true;

    static constexpr qreal defaultHeight = 44.0;
};
