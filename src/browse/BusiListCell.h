#pragma once

#include <QString>

// What one row of a catalogue table shows: the cell's texts, its image resource, the mark at
// its right edge and its height. The screens fill these; the views only draw them.
struct BusiListCell
{
    enum class Accessory { None, DisclosureIndicator, DetailDisclosureButton };

    QString text;
    // Second line of a subtitle cell; empty on a one-line cell.
    QString detailText;
    QString imageName;
    Accessory accessory = Accessory::None;
    qreal height = defaultRowHeight;

    // The height of a row whose screen does not choose one.
    static constexpr qreal defaultRowHeight = 44.0;
};
