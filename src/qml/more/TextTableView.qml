import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A plain table of one row per section under a titled header, for the about and help pages.
// Long-text rows wrap their text in as many lines as it needs, by words and inside a word only
// when it is wider than the row (as TextMeasure measures it), and ignore touches.
Rectangle {
    id: view

    required property var controller
    property string rowNamePrefix: "textRow"

    color: "white"
    onWidthChanged: if (controller && width > 0) controller.tableWidth = width
    Component.onCompleted: if (controller && width > 0) controller.tableWidth = width

    Flickable {
        id: table
        objectName: "textTable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: rows.height
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        Column {
            id: rows
            width: table.width

            Repeater {
                model: view.controller ? view.controller.rows : null

                Column {
                    id: entry

                    required property int section
                    required property string sectionTitle
                    required property string text
                    required property real rowHeight
                    required property bool multiline
                    required property bool touchable

                    width: rows.width

                    Rectangle {
                        objectName: view.rowNamePrefix + "Header" + entry.section
                        width: parent.width
                        height: view.controller.headerHeight
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: "#a4b3c1" }
                            GradientStop { position: 1.0; color: "#8a9bab" }
                        }

                        PlainText {
                            x: 12
                            width: parent.width - 24
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            color: "white"
                            style: Text.Raised
                            styleColor: "#6b7a88"
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.bold: true
                            text: entry.sectionTitle
                        }
                    }

                    AbstractButton {
                        id: cell
                        objectName: view.rowNamePrefix + entry.section
                        focusPolicy: Qt.TabFocus
                        width: parent.width
                        height: entry.rowHeight
                        enabled: entry.touchable
                        text: entry.text
                        Accessible.name: entry.text
                        onClicked: view.controller.tableViewDidSelectRowAtIndexPath(entry.section, 0)

                        background: Rectangle {
                            color: cell.down ? "#0a7cf0" : "white"

                            Rectangle {
                                y: parent.height - 1
                                width: parent.width
                                height: 1
                                color: "#e0e0e0"
                            }
                        }

                        contentItem: Item {
                            clip: true

                            PlainText {
                                objectName: view.rowNamePrefix + "Text" + entry.section
                                x: 6
                                width: parent.width - 12
                                anchors.verticalCenter: parent.verticalCenter
                                wrapMode: entry.multiline ? Text.Wrap : Text.NoWrap
                                elide: entry.multiline ? Text.ElideNone : Text.ElideRight
                                color: cell.down ? "white" : "black"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                text: entry.text
                            }
                        }
                    }
                }
            }
        }
    }
}
