pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The More menu: a grouped table of three sections without headers.
Rectangle {
    id: view

    required property MoreController controller

    color: Theme.bgGrayColor

    Flickable {
        id: table
        objectName: "moreTable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: rows.height + 20
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: rows
            x: 10
            y: 10
            width: table.width - 20

            Repeater {
                model: view.controller.rows

                Column {
                    id: entry

                    required property int section
                    required property int row
                    required property bool firstInSection
                    required property bool lastInSection
                    required property string cellStyle
                    required property string text
                    required property string detailText
                    required property url imageSource
                    required property string accessory
                    required property real rowHeight
                    required property bool highlights

                    width: rows.width

                    // The gap between two sections.
                    Item {
                        width: parent.width
                        height: entry.firstInSection && entry.section > 0 ? 20 : 0
                    }

                    MoreMenuCell {
                        objectName: "moreRow" + entry.section + "_" + entry.row
                        width: parent.width
                        height: entry.rowHeight
                        text: entry.text
                        detailText: entry.detailText
                        cellStyle: entry.cellStyle
                        imageSource: entry.imageSource
                        accessory: entry.accessory
                        highlights: entry.highlights
                        firstRow: entry.firstInSection
                        lastRow: entry.lastInSection
                        onClicked: view.controller.tableViewDidSelectRowAtIndexPath(entry.section, entry.row)
                    }
                }
            }
        }
    }
}
