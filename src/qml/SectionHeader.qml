import QtQuick

// The title bar above a section of a plain table: bold white raised text on a blue-grey
// gradient.
Rectangle {
    id: header

    property string text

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
        text: header.text
    }
}
