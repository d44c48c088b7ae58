import QtQuick
import Brisa

// What a MonthField shows: the month or the placeholder, and the calendar.
Item {
    id: content

    required property MonthField monthField

    PlainText {
        x: 8
        width: parent.width - calendar.width - 12
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: content.monthField.text !== "" ? "black" : "#b3b3b3"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        text: content.monthField.text !== "" ? content.monthField.text : content.monthField.placeholder
    }

    Image {
        id: calendar
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/brisa/images/calendar.png"
    }
}
