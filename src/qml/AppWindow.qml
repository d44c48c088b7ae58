pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The phone window: status strip, one navigation stack per tab, the tab bar, and the sheet,
// alert and toast layers over everything. Wider than tall counts as landscape.
//
// Modal for the keyboard as for the mouse: while an alert or a sheet is shown, everything
// beneath the top one is disabled (no key, tap or Tab reaches it) and the top one has the
// keyboard. When the last one closes, the keyboard goes back to where it was, if that item is
// still there and its screen is still the one shown; otherwise nothing has it.
ApplicationWindow {
    id: window

    required property TabBarController tabBarController
    required property ScreenOverlays overlays

    readonly property bool landscape: width > height
    readonly property Item topPanel: alertLayer.topPanel !== null ? alertLayer.topPanel : sheetLayer.topPanel
    readonly property ViewController shownScreen: {
        const stack = tabBarController.selectedViewController
        return stack ? stack.topViewController : null
    }

    // Where the keyboard was while nothing was shown over the screens (null once that item is
    // gone), and the screen shown when the first overlay came.
    property Item focusBeforeOverlays: null
    property ViewController screenBeforeOverlays: null
    property bool focusInOverlay: false

    function within(ancestor, item) {
        for (let it = item; it !== null; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    function inOverlay(item) {
        return within(alertLayer, item) || within(sheetLayer, item)
    }

    function focusTopPanel() {
        if (topPanel !== null && !topPanel.activeFocus)
            topPanel.forceActiveFocus()
    }

    function restoreFocus() {
        if (overlays.modal)
            return
        const item = focusBeforeOverlays
        const current = activeFocusItem
        // A screen that gave a field the keyboard while its overlay closed keeps it there.
        const taken = within(tabContent, current) && current !== item
        if (!taken && item !== null && shownScreen === screenBeforeOverlays && item.visible && item.enabled)
            item.forceActiveFocus()
        screenBeforeOverlays = null
    }

    onTopPanelChanged: focusTopPanel()

    onActiveFocusItemChanged: {
        const item = activeFocusItem
        const wasInOverlay = focusInOverlay
        focusInOverlay = inOverlay(item)
        if (overlays.modal) {
            // Something beneath asked for the keyboard; the top overlay keeps it.
            if (!focusInOverlay)
                Qt.callLater(focusTopPanel)
        } else if (!focusInOverlay && !wasInOverlay) {
            focusBeforeOverlays = item
        }
    }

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
        enabled: !window.overlays.modal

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
        objectName: "tabBar"
        anchors.bottom: parent.bottom
        width: parent.width
        tabBarController: window.tabBarController
        enabled: !window.overlays.modal
    }

    SheetLayer {
        id: sheetLayer
        anchors.fill: parent
        overlays: window.overlays
        enabled: window.overlays.alerts.count === 0
    }

    AlertLayer {
        id: alertLayer
        anchors.fill: parent
        overlays: window.overlays
    }

    ToastLayer {
        anchors.fill: parent
        overlays: window.overlays
    }

    Timer {
        id: restoreFocusLater
        interval: 0
        onTriggered: window.restoreFocus()
    }

    Connections {
        target: window.overlays

        function onModalChanged() {
            if (window.overlays.modal) {
                if (window.screenBeforeOverlays === null)
                    window.screenBeforeOverlays = window.shownScreen
                window.focusTopPanel()
            } else {
                // Once the closing overlay's handlers and items are done.
                restoreFocusLater.restart()
            }
        }
    }

    Binding {
        target: window.tabBarController
        property: "onScreen"
        value: window.visible
    }
}
