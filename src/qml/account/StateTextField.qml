import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A rounded text field showing a screen's text field state: typed edits go to the state,
// which may refuse them; the keyboard follows the state's first responder; the clear button
// empties it while editing.
PlainTextField {
    id: field

    required property TextFieldState fieldState
    // Takes the keyboard away from the field when the state resigns.
    property Item focusSink: parent
    signal returnPressed

    text: fieldState.text
    placeholderText: fieldState.placeholder
    echoMode: fieldState.secureTextEntry ? TextInput.Password : TextInput.Normal
    verticalAlignment: TextInput.AlignVCenter
    // Drawn as usual while an overlay disables the screen beneath it.
    color: palette.active.text
    placeholderTextColor: palette.active.placeholderText
    rightPadding: clearButton.visible ? clearButton.width + 6 : 8
    font.family: Theme.fontFamily
    font.pixelSize: 15
    // Qt Quick would read the typed password out.
    AccessibleTraits.secret: echoMode !== TextInput.Normal

    background: Rectangle {
        radius: 7
        color: "white"
        border.color: field.activeFocus ? Theme.navigationBarBgColor : Theme.fieldBorderColor
    }

    onTextEdited: fieldState.edit(text, cursorPosition)
    onActiveFocusChanged: {
        if (activeFocus)
            fieldState.becomeFirstResponder()
        else
            fieldState.resignFirstResponder()
    }
    // What the screen does on Return, then the keyboard goes on to the screen's main button.
    Keys.onReturnPressed: {
        field.returnPressed()
        FocusMoves.returnInField(field)
    }
    Keys.onEnterPressed: {
        field.returnPressed()
        FocusMoves.returnInField(field)
    }

    FocusFrame {
        radius: 7
    }

    Connections {
        target: field.fieldState

        function onTextChanged() {
            if (field.text !== field.fieldState.text)
                field.text = field.fieldState.text
        }

        function onFirstResponderChanged() {
            if (field.fieldState.firstResponder)
                field.forceActiveFocus()
            else if (field.activeFocus && field.focusSink)
                field.focusSink.forceActiveFocus()
        }
    }

    AbstractButton {
        id: clearButton
        objectName: field.objectName + "Clear"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        visible: field.activeFocus && field.text !== ""
        focusPolicy: Qt.NoFocus
        Accessible.name: "清除"
        onClicked: field.fieldState.clear()

        background: Rectangle {
            radius: 10
            color: Theme.placeholderColor
        }
        contentItem: PlainText {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.pixelSize: 14
            font.bold: true
            text: "×"
            Accessible.ignored: true
        }
    }
}
