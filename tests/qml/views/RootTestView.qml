import QtQuick
import QtQuick.Controls.Basic
import Brisa

Rectangle {
    id: view
    required property var controller
    color: Theme.bgGrayColor

    Column {
        y: 10
        width: parent.width
        spacing: 10

        Text {
            objectName: "greeting"
            x: 10
            font.pixelSize: 15
            text: view.controller.greeting
        }

        Button {
            objectName: "openButton"
            x: 10
            text: "打开详情"
            onClicked: view.controller.openDetail()
        }

        TableCell {
            objectName: "testCell"
            width: parent.width
            height: 55
            grouped: true
            text: "4G流量包"
            detailText: "10元/月"
            imageSource: "qrc:/brisa/images/tabbar_busi.png"
            accessory: "detailDisclosureButton"
            onClicked: view.controller.rowTapped()
            onAccessoryClicked: view.controller.accessoryTapped()
        }
    }
}
