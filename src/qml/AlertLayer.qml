pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The shown alerts over a dimmed window; the newest is on top and is the one that takes taps.
Item {
    id: alertLayer

    required property ScreenOverlays overlays

    visible: overlays.alerts.count > 0

    Rectangle {
        anchors.fill: parent
        color: Theme.dimColor
    }

    // Taps outside the top alert go nowhere.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Repeater {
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
