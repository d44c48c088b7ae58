pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The tab bar: one button per tab with its pictogram and title; the selected one lit. A screen
// reader reads it as a list of page tabs, the shown one selected.
Rectangle {
    id: strip

    required property TabBarController tabBarController

    // The chosen tab's button, where F6 puts the keyboard.
    function selectedButton(): Item {
        return tabButtons.itemAt(tabBarController.selectedIndex)
    }

    height: Theme.tabBarHeight
    Accessible.role: Accessible.PageTabList
    gradient: Gradient {
        GradientStop { position: 0.0; color: Theme.tabBarTopColor }
        GradientStop { position: 0.5; color: Theme.tabBarMiddleColor }
        GradientStop { position: 1.0; color: Theme.tabBarBottomColor }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            id: tabButtons
            model: strip.tabBarController.count

            AbstractButton {
                id: tab

                required property int index
                readonly property TabBarItem tabItem: {
                    const stack = strip.tabBarController.viewControllerAt(index)
                    return stack ? stack.tabBarItem : null
                }
                readonly property bool selected: index === strip.tabBarController.selectedIndex

                objectName: "tabButton" + index
                focusPolicy: Qt.TabFocus
                width: parent.width / strip.tabBarController.count
                height: parent.height
                text: tabItem ? tabItem.title : ""
                // A button's own role wins over Accessible.role.
                AccessibleTraits.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selectable: true
                Accessible.selected: selected
                onClicked: strip.tabBarController.selectedIndex = index
                Keys.onReturnPressed: event => { if (!event.isAutoRepeat) tab.clicked() }
                Keys.onEnterPressed: event => { if (!event.isAutoRepeat) tab.clicked() }

                FocusFrame {
                    surface: Theme.tabBarMiddleColor
                }

                background: Rectangle {
                    radius: 4
                    color: tab.selected ? Theme.tabSelectedColor : "transparent"
                }

                contentItem: Item {
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 2
                        width: 30
                        height: 30
                        source: tab.tabItem ? tab.tabItem.imageSource : ""
                        opacity: tab.selected ? 1.0 : 0.5
                    }
                    PlainText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 33 // one pixel below the pictogram
                        color: tab.selected ? "white" : Theme.tabTitleColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                        font.bold: true
                        text: tab.text
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
