import QtQuick
import Brisa

// A cell of the feedback table, a section of one row, inset in the table's column.
SectionCard {
    x: 10
    width: parent.width - 20
}
