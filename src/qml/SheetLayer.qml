import QtQuick

// The shown action sheets over a dimmed window; the newest is on top and takes the taps.
Item {
    id: sheetLayer

    required property var overlays
    // The newest one, which takes the keyboard; null when none is shown.
    readonly property Item topPanel: panels.count > 0 ? panels.itemAt(panels.count - 1) : null

    visible: overlays.sheets.count > 0

    Rectangle {
        anchors.fill: parent
        color: Theme.dimColor
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Repeater {
        id: panels
        model: sheetLayer.overlays.sheets

        SheetPanel {
            required property var overlay
            required property int index

            sheet: overlay
            isTop: index === sheetLayer.overlays.sheets.count - 1
            z: index
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(sheetLayer.width, 480)
        }
    }
}
