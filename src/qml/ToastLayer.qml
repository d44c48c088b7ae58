pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The current toasts; their fades come from the toast's own state. A screen reader hears each
// one as a notification when it comes.
Item {
    id: toastLayer

    required property ScreenOverlays overlays

    Repeater {
        model: toastLayer.overlays.toasts

        Rectangle {
            id: toast

            required property Toast overlay
            required property int index

            objectName: "toast"
            z: index
            width: toastLayer.width - 2 * overlay.sideMargin
            height: Math.max(overlay.minimumHeight, label.implicitHeight)
            x: (toastLayer.width - width) / 2
            y: toastLayer.height - overlay.bottomMargin - height
            radius: 5
            color: Theme.toastColor
            opacity: overlay.opacity
            Accessible.role: Accessible.Notification
            Accessible.name: overlay.text
            // Read out once it starts to show, not while it waits unseen.
            readonly property bool shown: opacity > 0
            onShownChanged: if (shown) AccessibilityEvents.announce(toast)

            PlainText {
                id: label
                objectName: "toastText"
                anchors.centerIn: parent
                width: parent.width
                padding: 8
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: toast.overlay.fontPixelSize
                text: toast.overlay.text
                Accessible.ignored: true
            }
        }
    }
}
