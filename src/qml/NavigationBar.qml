import QtQuick
import Brisa

// A screen's navigation bar in its stack's tint: back button, title, right button.
Rectangle {
    id: bar

    property ViewController controller
    property NavigationController navigationController

    property alias backButton: backButton
    property alias rightButton: rightButton
    readonly property NavigationItem navigationItem: controller ? controller.navigationItem : null
    readonly property color tint: navigationController ? navigationController.navigationBar.tintColor
                                                       : Theme.navigationBarBgColor
    readonly property real sideSpace: Math.max(backButton.visible ? backButton.width : 0,
                                               rightButton.visible ? rightButton.width : 0)

    height: Theme.navigationBarHeight
    gradient: Gradient {
        GradientStop { position: 0.0; color: Qt.lighter(bar.tint, 1.3) }
        GradientStop { position: 1.0; color: bar.tint }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.darker(bar.tint, 1.5)
    }

    BackButton {
        id: backButton
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        tint: bar.tint
        visible: bar.controller ? bar.controller.hasBackButton : false
        text: bar.controller ? bar.controller.backButtonTitle : ""
        enabled: bar.navigationController !== null && bar.navigationController !== undefined
        onClicked: bar.navigationController.popViewControllerAnimated(true)
    }

    PlainText {
        objectName: "navigationTitle"
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 2 * bar.sideSpace - 20)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: "white"
        style: Text.Raised
        styleColor: Qt.darker(bar.tint, 1.6)
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.bold: true
        text: bar.navigationItem ? bar.navigationItem.title : ""
    }

    BarButton {
        id: rightButton
        objectName: "rightBarButton"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        tint: bar.tint
        item: bar.navigationItem ? bar.navigationItem.rightBarButtonItem : null
    }
}
