import QtQuick
import Brisa

// The phone's status bar: a black strip with the time.
Rectangle {
    id: strip

    height: Theme.statusBarHeight
    color: "black"

    PlainText {
        id: clock
        anchors.centerIn: parent
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
        text: Qt.formatTime(new Date(), "HH:mm")
    }

    Timer {
        interval: 10000
        running: true
        repeat: true
        onTriggered: clock.text = Qt.formatTime(new Date(), "HH:mm")
    }
}
