pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The phone window: status strip, one navigation stack per tab, the tab bar, and the sheet,
// alert and toast layers over everything. Wider than tall counts as landscape.
ApplicationWindow {
    id: window

    required property TabBarController tabBarController
    required property ScreenOverlays overlays

    readonly property bool landscape: width > height

    width: 320
    height: 480
    minimumWidth: 240
    minimumHeight: 240
    title: "荐宝通"
    color: "black"
    font.family: Theme.fontFamily

    StatusStrip {
        id: statusStrip
        anchors.top: parent.top
        width: parent.width
    }

    Item {
        id: tabContent
        objectName: "tabContent"
        anchors.top: statusStrip.bottom
        anchors.bottom: tabBar.top
        width: parent.width

        Repeater {
            model: window.tabBarController.count

            TabStack {
                required property int index

                anchors.fill: parent
                navigationController: window.tabBarController.viewControllerAt(index)
                visible: index === window.tabBarController.selectedIndex
                objectName: "tabStack" + index
            }
        }
    }

    TabBarStrip {
        id: tabBar
        anchors.bottom: parent.bottom
        width: parent.width
        tabBarController: window.tabBarController
        enabled: !window.overlays.modal
    }

    SheetLayer {
        anchors.fill: parent
        overlays: window.overlays
    }

    AlertLayer {
        anchors.fill: parent
        overlays: window.overlays
    }

    ToastLayer {
        anchors.fill: parent
        overlays: window.overlays
    }

    Binding {
        target: window.tabBarController
        property: "onScreen"
        value: window.visible
    }
}
