import QtQuick
import Brisa

// What a MonthField shows: the month or the placeholder, and the calendar.
Item {
    id: content

    property string text
    property string placeholder

    PlainText {
        x: 8
        width: parent.width - calendar.width - 12
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: content.text !== "" ? "black" : Theme.placeholderColor
        font.family: Theme.fontFamily
        font.pixelSize: 15
        text: content.text !== "" ? content.text : content.placeholder
        Accessible.ignored: true
    }

    Image {
        id: calendar
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/brisa/images/calendar.png"
    }
}
