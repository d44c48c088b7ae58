import QtQuick
import Brisa

// The one focus look: a ring inside the edges of the item it is declared in, drawn while
// `shown` (by default while that item has the keyboard) and the keyboard was the last input.
// Its colour is the theme's focus colour for `surface`, the colour it is drawn on.
Rectangle {
    property Item target: parent
    property bool shown: target !== null && target.activeFocus
    property color surface: "white"
    property real inset: 1
    property real sideInset: inset

    objectName: "focusFrame"
    anchors.fill: parent
    anchors.topMargin: inset
    anchors.bottomMargin: inset
    anchors.leftMargin: sideInset
    anchors.rightMargin: sideInset
    z: 100
    visible: shown && InputMode.keyboard
    color: "transparent"
    radius: 4
    border.width: Theme.focusLineWidth
    border.color: Theme.focusColorOn(surface)
}
