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
// still there and its screen is still the one shown; otherwise to the shown screen.
//
// The keyboard follows the agent: a screen that comes on top (pushed, uncovered or its tab
// chosen) takes it back where it was on that screen, else on its first control (ScreenPage).
// The window's keys (README): back, tabs, quitting, and F6 between the bar, the screen and
// the tab bar; under an overlay only Ctrl+Q, and the overlay's own keys.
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
    // A screen shown while the window was not active takes the keyboard on activation.
    property bool focusShownScreenOnActivation: false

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
        const sameScreen = shownScreen === screenBeforeOverlays
        // Done with the overlays before the keyboard moves: an item that goes while it has it
        // sends it to the screen.
        screenBeforeOverlays = null
        // A screen that gave a control (a field) the keyboard while its overlay closed keeps it
        // there.
        const taken = within(tabContent, current) && current !== item && current.activeFocusOnTab
        if (!taken && item !== null && sameScreen && item.visible && item.enabled && item.activeFocusOnTab)
            item.forceActiveFocus()
        else if (!taken)
            focusShownScreen(sameScreen) // another screen, or the item went with what the overlay did
    }

    // The page of the screen on top of the selected tab.
    function shownPage(): ScreenPage {
        const stack = tabStacks.itemAt(tabBarController.selectedIndex) as TabStack
        return stack ? stack.currentItem as ScreenPage : null
    }

    function focusShownScreen(again: bool) {
        // The keyboard goes in once the window is active: a screen reader then hears the
        // window's name before the control the keyboard lands on.
        if (!active) {
            focusShownScreenOnActivation = true
            return
        }
        const page = shownPage()
        if (page !== null && !overlays.modal)
            page.takeFocus(again)
    }

    function pageOf(item: Item): ScreenPage {
        for (let it = item; it !== null; it = it.parent) {
            const page = it as ScreenPage
            if (page !== null)
                return page
        }
        return null
    }

    function chooseTab(index: int) {
        const count = tabBarController.count
        tabBarController.selectedIndex = ((index % count) + count) % count
    }

    // F6 and Shift+F6: the navigation bar, the screen's content, the tab bar, round; a region
    // with nothing to focus is passed over.
    function focusNextRegion(forward: bool) {
        const page = shownPage()
        if (page === null)
            return
        const regions = [
            { area: page.bar, entry: page.barControl() },
            { area: page.contentArea, entry: page.contentControl() },
            { area: tabBar, entry: tabBar.selectedButton() },
        ]
        let at = -1
        for (let index = 0; index < regions.length; ++index) {
            if (within(regions[index].area, activeFocusItem))
                at = index
        }
        if (at < 0)
            at = activeFocusItem === page ? 1 : (forward ? regions.length - 1 : 0)
        for (let step = 1; step <= regions.length; ++step) {
            const entry = regions[(at + (forward ? step : regions.length - step)) % regions.length].entry
            if (entry !== null) {
                entry.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    onTopPanelChanged: focusTopPanel()
    onShownScreenChanged: focusShownScreenLater.restart()
    onActiveChanged: {
        if (active && focusShownScreenOnActivation) {
            focusShownScreenOnActivation = false
            focusShownScreenLater.restart()
        }
    }
    Component.onCompleted: InputMode.watch(window)

    onActiveFocusItemChanged: {
        const item = activeFocusItem
        const wasInOverlay = focusInOverlay
        focusInOverlay = inOverlay(item)
        const page = focusInOverlay ? null : pageOf(item)
        if (page !== null)
            page.focusMoved(item)
        else if (!focusInOverlay && !overlays.modal && screenBeforeOverlays === null && !within(tabBar, item))
            focusShownScreenLater.restart() // it went with its item (a row removed): to the screen
        if (InputMode.keyboard)
            FocusMoves.reveal(item)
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
            id: tabStacks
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

    // Back on a pushed screen, as its back button.
    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"]
        enabled: !window.overlays.modal
        onActivated: {
            const page = window.shownPage()
            if (page !== null)
                page.goBack()
        }
    }

    Shortcut {
        sequence: "Ctrl+Tab"
        enabled: !window.overlays.modal
        onActivated: window.chooseTab(window.tabBarController.selectedIndex + 1)
    }

    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Backtab", "Ctrl+Shift+Backtab"]
        enabled: !window.overlays.modal
        onActivated: window.chooseTab(window.tabBarController.selectedIndex - 1)
    }

    Instantiator {
        model: window.tabBarController.count

        Shortcut {
            required property int index
            sequence: "Alt+" + (index + 1)
            enabled: !window.overlays.modal
            onActivated: window.chooseTab(index)
        }
    }

    Shortcut {
        sequence: "F6"
        enabled: !window.overlays.modal
        onActivated: window.focusNextRegion(true)
    }

    Shortcut {
        sequence: "Shift+F6"
        enabled: !window.overlays.modal
        onActivated: window.focusNextRegion(false)
    }

    // Quits from anywhere, overlays included.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: window.close()
    }

    // Once the stack has made or uncovered the screen's page.
    Timer {
        id: focusShownScreenLater
        interval: 0
        onTriggered: window.focusShownScreen(false)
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
