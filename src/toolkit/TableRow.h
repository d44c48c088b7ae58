#pragma once

#include <QString>

// What one cell of a table screen shows and how it takes touches. The screens fill these; the
// views only draw them. TableRowModel::reloadData numbers each row's section and row.
struct TableRow
{
    enum class Style { Default, Value1 };
    enum class Accessory { None, DisclosureIndicator, DetailDisclosureButton };

    int section = 0;
    int row = 0;
    // The title of the row's section, drawn above its first row; empty for none.
    QString sectionTitle;
    Style style = Style::Default;
    QString text;
    // Below the text on a subtitle cell, at its right on a Value1 cell; empty for none.
    QString detailText;
    // An image resource name ("user_info.png"); empty for none.
    QString imageName;
    Accessory accessory = Accessory::None;
    qreal height = defaultHeight;
    // Unlimited lines, wrapped by words.
    bool multiline = false;
    // False: the cell ignores touches.
    bool userInteractionEnabled = true;
    // False: a touch selects the row without highlighting it.
    bool highlightsWhenTouched = true;

    // The height of a row whose screen does not choose one.
    static constexpr qreal defaultHeight = 44.0;
};
