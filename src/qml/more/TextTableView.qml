pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A plain table of one row per section under a titled header, for the about and help pages.
// Long-text rows wrap their text in as many lines as it needs, by words and inside a word only
// when it is wider than the row (as TextMeasure measures it), and ignore touches.
Rectangle {
    id: view

    property TableRowModel tableRows
    property real headerHeight
    property string rowNamePrefix: "textRow"

    // The table's width as soon as it has one: the long-text rows' heights depend on it.
    signal widthKnown(real width)
    signal rowClicked(int section)

    color: "white"
    onWidthChanged: if (width > 0) widthKnown(width)
    Component.onCompleted: if (width > 0) widthKnown(width)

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
                model: view.tableRows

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
                        height: view.headerHeight
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: Theme.sectionHeaderTopColor }
                            GradientStop { position: 1.0; color: Theme.sectionHeaderBottomColor }
                        }

                        PlainText {
                            x: 12
                            width: parent.width - 24
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            color: "white"
                            style: Text.Raised
                            styleColor: Theme.sectionHeaderShadowColor
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.bold: true
                            text: entry.sectionTitle
                        }
                    }

                    AbstractButton {
                        id: cell
                        objectName: view.rowNamePrefix + entry.section
                        width: parent.width
                        height: entry.rowHeight
                        enabled: entry.touchable
                        text: entry.text
                        Accessible.name: entry.text
                        onClicked: view.rowClicked(entry.section)

                        background: Rectangle {
                            color: cell.down ? Theme.selectionColor : "white"

                            Rectangle {
                                y: parent.height - 1
                                width: parent.width
                                height: 1
                                color: Theme.rowSeparatorColor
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
