pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The shown action sheets over a dimmed window; the newest is on top and takes the taps.
Item {
    id: sheetLayer

    required property ScreenOverlays overlays
    // The newest one, which takes the keyboard; null when none is shown.
    readonly property Item topPanel: panels.count > 0 ? panels.itemAt(panels.count - 1) : null

    visible: overlays.sheets.count > 0

    Rectangle {
        objectName: "overlayDimming"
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
            required property ActionSheet overlay
            required property int index

            sheet: overlay
            isTop: index === sheetLayer.overlays.sheets.count - 1
            z: index
            // Placed by the layer, not anchored to the parent: a delegate outlives it briefly.
            x: (sheetLayer.width - width) / 2
            y: sheetLayer.height - height
            width: Math.min(sheetLayer.width, 480)
        }
    }
}
