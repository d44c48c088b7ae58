pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The search screen: the search bar heading a plain table of results, and the black overlay
// that dims the results while the field is being edited.
Rectangle {
    id: view

    required property SearchController controller

    color: "white"

    Flickable {
        id: table
        objectName: "searchTable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: header.height + rows.height
        interactive: view.controller.scrollEnabled
        boundsBehavior: Flickable.DragOverBounds

        SearchBarField {
            id: header
            width: table.width
            bar: view.controller.uiSearchBar
        }

        Column {
            id: rows
            y: header.height
            width: table.width

            Repeater {
                model: view.controller.rows

                TableCell {
                    required property int index
                    required text
                    required imageSource
                    required accessory
                    required firstInSection
                    required lastInSection

                    objectName: "searchRow" + index
                    width: rows.width
                    height: 44
                    // A selected row stays highlighted until the screen clears it.
                    down: pressed || view.controller.selectedRow === index
                    onClicked: view.controller.tapRow(index)
                }
            }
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

            // Taps on the dimmed results go nowhere.
            MouseArea {
                anchors.fill: parent
            }
        }
    }
}
