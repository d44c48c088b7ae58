pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The current toasts; their fades come from the toast's own state.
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
            }
        }
    }
}
