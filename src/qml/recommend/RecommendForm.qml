import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The scrolling form of a recommendation screen: it reports its size to the controller, scrolls
// the controller's content size, and lays a background button under the rows it is given,
// so a tap beside them takes the keyboard away. The rows place themselves by controller.frames.
Rectangle {
    id: view

    required property RecommendViewController controller
    readonly property var frames: controller.frames
    // Whether the form's last control ends inside the view: the content is still a little
    // taller (the screens always give a little to scroll), but nothing waits below.
    readonly property bool controlsFit: frames.busiDescTextView.y + frames.busiDescTextView.height <= height
    default property alias rows: scrollView.flickableData

    color: Theme.bgGrayColor

    Binding {
        target: view.controller
        property: "viewSize"
        value: Qt.size(view.width, view.height)
    }

    Flickable {
        id: scrollView
        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: view.controller.contentSize.width
        contentHeight: view.controller.contentSize.height
        flickableDirection: Flickable.VerticalFlick
        clip: true

        MouseArea {
            objectName: "backgroundButton"
            x: view.frames.backgroundButton.x
            y: view.frames.backgroundButton.y
            width: view.frames.backgroundButton.width
            height: view.frames.backgroundButton.height
            Accessible.role: Accessible.Button
            Accessible.name: "收起键盘"
            onClicked: view.controller.buttonpressed()
        }
    }

    // Shown while the form moves, and at rest only when there is more below. (An attached
    // indicator would set itself inactive whenever the form stops.)
    ScrollIndicator {
        objectName: "scrollIndicator"
        x: view.width - width
        height: view.height
        orientation: Qt.Vertical
        size: scrollView.visibleArea.heightRatio
        position: scrollView.visibleArea.yPosition
        active: scrollView.moving || !view.controlsFit
        Accessible.ignored: true
    }
}
