import QtQuick
import Brisa

// The SMS composer's page inside its sheet: a bar in the composer's tint, the empty
// recipient line and the message as it will be sent.
Item {
    id: body

    property MessageComposer controller
    // The sheet's name for a screen reader: the composer's own title.
    readonly property string accessibleTitle: "新信息"

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width

        Rectangle {
            width: parent.width
            height: 36
            color: body.controller ? body.controller.navigationBarTintColor : "black"

            PlainText {
                anchors.centerIn: parent
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
                text: "新信息"
            }
        }

        PlainText {
            width: parent.width
            padding: 10
            color: Theme.captionColor
            font.family: Theme.fontFamily
            font.pixelSize: 15
            text: "收件人："
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.separatorColor
        }

        Item {
            width: parent.width
            height: bubble.height + 20

            Rectangle {
                id: bubble
                x: 10
                y: 10
                width: parent.width - 20
                height: message.implicitHeight
                radius: 14
                color: Theme.messageBubbleColor
                border.color: Theme.messageBubbleBorderColor

                PlainText {
                    id: message
                    objectName: "composerBody"
                    width: parent.width
                    padding: 10
                    wrapMode: Text.Wrap
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    text: body.controller ? body.controller.body : ""
                }
            }
        }
    }
}
