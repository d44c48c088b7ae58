import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The selection box of a PopupViewController: the current choice, the arrow, and the
// transparent button over the whole box that opens the list.
Rectangle {
    id: box

    required property PopupViewController popup

    x: popup.frame.x
    y: popup.frame.y
    width: popup.frame.width
    height: popup.frame.height
    radius: popup.cornerRadius
    clip: true
    color: "white"

    PlainText {
        objectName: "suggestTypeLabel"
        x: box.popup.labelFrame.x
        y: box.popup.labelFrame.y
        width: box.popup.labelFrame.width
        height: box.popup.labelFrame.height
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        text: box.popup.selectContentLabel
        // The box's button, over the whole box, is read by the choice.
        Accessible.ignored: true
    }

    Image {
        x: box.popup.arrowFrame.x
        y: box.popup.arrowFrame.y
        width: box.popup.arrowFrame.width
        height: box.popup.arrowFrame.height
        source: "qrc:/brisa/images/" + box.popup.arrowImage
    }

    AbstractButton {
        id: typeButton
        objectName: "suggestTypeButton"
        focusPolicy: Qt.TabFocus
        anchors.fill: parent
        Accessible.name: box.popup.selectContentLabel
        background: Rectangle { color: "transparent" }
        onClicked: box.popup.hiddenButtonClicked()
        Keys.onReturnPressed: event => { if (!event.isAutoRepeat) typeButton.clicked() }
        Keys.onEnterPressed: event => { if (!event.isAutoRepeat) typeButton.clicked() }

        FocusFrame {
            radius: box.radius
        }
    }
}
