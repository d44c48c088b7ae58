import QtQuick
import Brisa

// A grouped table row's part of its section's card: rounded and bordered at the section's ends.
// The card reaches past the row's ends that face other rows, and the row cuts it there, so the
// corners show only at the first and the last row. Items declared inside lie over the card.
Item {
    id: card

    property bool firstRow: true
    property bool lastRow: true
    property color color: "white"
    property real cornerRadius: 9

    clip: true

    Rectangle {
        readonly property real reach: card.cornerRadius + 2

        x: 0
        y: card.firstRow ? 0 : -reach
        width: parent.width
        height: parent.height + (card.firstRow ? 0 : reach) + (card.lastRow ? 0 : reach)
        radius: card.cornerRadius
        color: card.color
        border.color: Theme.tableBorderColor
    }
}
