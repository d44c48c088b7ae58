import QtQuick
import QtQuick.Controls.Basic

// The tab bar: one button per tab with its pictogram and title; the selected one lit.
Rectangle {
    id: strip

    required property var tabBarController

    height: Theme.tabBarHeight
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#3b3b3b" }
        GradientStop { position: 0.5; color: "#1c1c1c" }
        GradientStop { position: 1.0; color: "#0a0a0a" }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: strip.tabBarController.count

            AbstractButton {
                id: tab

                required property int index
                readonly property var tabItem: {
                    const stack = strip.tabBarController.viewControllerAt(index)
                    return stack ? stack.tabBarItem : null
                }
                readonly property bool selected: index === strip.tabBarController.selectedIndex

                objectName: "tabButton" + index
                focusPolicy: Qt.TabFocus
                width: parent.width / strip.tabBarController.count
                height: parent.height
                text: tabItem ? tabItem.title : ""
                Accessible.name: text
                onClicked: strip.tabBarController.selectedIndex = index

                background: Rectangle {
                    radius: 4
                    color: tab.selected ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
                }

                contentItem: Item {
                    Image {
                        id: icon
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 2
                        width: 30
                        height: 30
                        sourceSize.width: 30
                        sourceSize.height: 30
                        source: tab.tabItem ? tab.tabItem.imageSource : ""
                        opacity: tab.selected ? 1.0 : 0.5
                    }
                    PlainText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: icon.bottom
                        anchors.topMargin: 1
                        color: tab.selected ? "white" : "#9a9a9a"
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                        font.bold: true
                        text: tab.text
                    }
                }
            }
        }
    }
}
