import QtQuick
import Brisa

// A row of a title centred in bold over a line of summary (a month's records): the title
// named textName, the summary detailName, the line below the row separatorName. A screen
// reader reads it as one list item: the title as name, the summary as description.
Item {
    id: cell

    property string text
    property string detailText
    property string textName
    property string detailName
    property string separatorName

    Accessible.role: Accessible.ListItem
    Accessible.name: text
    Accessible.description: detailText

    PlainText {
        objectName: cell.textName
        x: 10
        y: 5
        width: parent.width - 20
        horizontalAlignment: Text.AlignHCenter
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.bold: true
        text: cell.text
        Accessible.ignored: true
    }

    PlainText {
        objectName: cell.detailName
        x: 10
        y: 28
        width: parent.width - 20
        elide: Text.ElideRight
        color: Theme.detailTextColor
        font.family: Theme.fontFamily
        font.pixelSize: 14
        text: cell.detailText
        Accessible.ignored: true
    }

    FocusFrame {}

    Rectangle {
        objectName: cell.separatorName
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.lightGrayColor
    }
}
