import QtQuick

Rectangle {
    id: view
    required property var controller
    color: "white"

    Text {
        objectName: "detailText"
        x: 10
        y: 10
        width: parent.width - 20
        wrapMode: Text.Wrap
        font.pixelSize: 15
        text: view.controller.greeting
    }
}
