pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The shown alerts over a dimmed window; the newest is on top and is the one that takes taps.
Item {
    id: alertLayer

    required property ScreenOverlays overlays
    // The newest one, which takes the keyboard; null when none is shown.
    readonly property Item topPanel: panels.count > 0 ? panels.itemAt(panels.count - 1) : null

    visible: overlays.alerts.count > 0

    Rectangle {
        objectName: "overlayDimming"
        anchors.fill: parent
        color: Theme.dimColor
    }

    // Taps outside the top alert go nowhere.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Repeater {
        id: panels
        model: alertLayer.overlays.alerts

        AlertBox {
            required property AlertView overlay
            required property int index

            alert: overlay
            isTop: index === alertLayer.overlays.alerts.count - 1
            z: index
            anchors.centerIn: parent
            maximumHeight: alertLayer.height - 40
        }
    }
}
