import QtQuick
import Brisa

// A number field of the recommendation forms, placed by its frame; digits only.
StateTextField {
    property rect frame

    x: frame.x
    y: frame.y
    width: frame.width
    height: frame.height
    inputMethodHints: Qt.ImhDigitsOnly
}
