import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One tile of the grid menu: the picture in a rounded frame, the caption below it, and a
// button over the whole tile that takes the taps.
Item {
    id: tile

    required property MosaicItemViewState tileState
    // What the tile lies on, for its focus look.
    property color surface: "white"
    // The tile's button, which takes the keyboard.
    property alias button: button

    x: tileState.frame.x
    y: tileState.frame.y
    width: tileState.frame.width
    height: tileState.frame.height

    Rectangle {
        id: imageFrame
        objectName: "imageView"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 64
        height: 64
        radius: 5
        color: "transparent"
        clip: true

        Image {
            anchors.fill: parent
            anchors.margins: 1
            source: tile.tileState.icon
            fillMode: Image.PreserveAspectFit
            smooth: true
        }

        // The frame's border, drawn over the picture.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 1
            border.color: Theme.tileBorderColor
        }
    }

    PlainText {
        id: label
        objectName: "label"
        anchors.top: imageFrame.bottom
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.tileTextColor
        font.family: Theme.fontFamily
        font.pixelSize: 14
        text: tile.tileState.title
        // The tile's button, over the whole tile, is read by this title.
        Accessible.ignored: true
    }

    AbstractButton {
        id: button
        objectName: "mosaicButton" + tile.tileState.tag
        focusPolicy: Qt.TabFocus
        anchors.fill: parent
        text: tile.tileState.title
        Accessible.name: tile.tileState.title
        onClicked: tile.tileState.sendTouchUpInside()
        Keys.onReturnPressed: event => { if (!event.isAutoRepeat) button.clicked() }
        Keys.onEnterPressed: event => { if (!event.isAutoRepeat) button.clicked() }

        FocusFrame {
            radius: 8
            surface: tile.surface
        }

        background: Rectangle {
            radius: 8
            color: button.down ? Theme.tilePressedColor : "transparent"
        }
        contentItem: Item {}
    }
}
