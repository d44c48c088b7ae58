pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The search screen: the search bar heading a plain table of results, and the black overlay
// that dims the results while the field is being edited.
Rectangle {
    id: view

    required property SearchController controller

    color: "white"

    // Where the keyboard goes after Return has searched: the first result.
    readonly property Item mainControl: table.firstRow

    Binding {
        target: view.controller
        property: "viewSize"
        value: Qt.size(view.width, view.height)
        when: view.width > 0 && view.height > 0
    }

    GroupedTable {
        id: table
        objectName: "searchTable"
        anchors.fill: parent
        rows: view.controller.rows
        rowNamePrefix: "searchRow"
        grouped: false
        // A selected row stays highlighted until the screen clears it.
        selectedIndex: view.controller.selectedRow
        rowsTop: searchBar.height
        rowsBottom: 0
        interactive: view.controller.scrollEnabled

        SearchBarField {
            id: searchBar
            parent: table.headerSlot
            width: table.width
            bar: view.controller.uiSearchBar
        }

        Rectangle {
            id: overlay

            readonly property SearchDimmingView dimming: view.controller.disableViewOverlay

            objectName: "disableViewOverlay"
            x: dimming.frame.x
            y: dimming.frame.y
            width: dimming.frame.width
            height: dimming.frame.height
            visible: dimming.inView
            color: dimming.backgroundColor
            opacity: dimming.alpha
            // The field taking the keyboard comes into sight, and the dimming with it.
            onVisibleChanged: if (visible) table.contentY = table.originY

            // Taps on the dimmed results go nowhere.
            MouseArea {
                anchors.fill: parent
            }
        }
    }
}
