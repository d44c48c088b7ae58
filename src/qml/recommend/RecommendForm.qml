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
        ScrollIndicator.vertical: ScrollIndicator {
            active: true
            Accessible.ignored: true
        }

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
}
