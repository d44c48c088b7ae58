import QtQuick
import Brisa

// A PlaceHoldetForTextView: the text, edited through the view's state, and the placeholder
// drawn over the empty view at its own rectangle.
Rectangle {
    id: frameItem

    required property PlaceHoldetForTextView textView
    // How much of the view its cell shows; the placeholder wraps inside that part.
    property real shownWidth: width

    x: textView.frame.x
    y: textView.frame.y
    width: textView.frame.width
    height: textView.frame.height
    radius: textView.cornerRadius
    color: textView.backgroundColor
    clip: true

    PlainTextArea {
        id: area
        objectName: "suggestContentText"
        anchors.fill: parent
        padding: 8
        wrapMode: TextEdit.Wrap
        font: frameItem.textView.font
        color: "black"
        background: null
        text: frameItem.textView.text
        EnterKey.type: frameItem.textView.returnKeyType
        Accessible.name: "建议内容"
        // Drawn by the view below (PlainTextArea draws none); the text area's node reads it
        // as its description.
        placeholderText: frameItem.textView.placeholder

        onTextChanged: {
            if (text !== frameItem.textView.text)
                frameItem.textView.edit(text, cursorPosition)
        }
        onActiveFocusChanged: {
            if (activeFocus)
                frameItem.textView.becomeFirstResponder()
            else
                frameItem.textView.resignFirstResponder()
        }

        // Refused, Return gave the keyboard up; it goes on to the screen's main button.
        function returnPressed(event: KeyEvent) {
            event.accepted = !frameItem.textView.shouldChangeText(
                area.selectionStart, area.selectionEnd - area.selectionStart, "\n")
            if (event.accepted)
                FocusMoves.returnInField(area)
        }
        Keys.onReturnPressed: event => area.returnPressed(event)
        Keys.onEnterPressed: event => area.returnPressed(event)

        // On the cell, which shows the part of the view that its width holds.
        FocusFrame {
            parent: frameItem.parent
            target: area
            radius: 9
        }

        Connections {
            target: frameItem.textView

            function onFirstResponderChanged() {
                if (!frameItem.textView.firstResponder && area.activeFocus)
                    area.focus = false
            }
        }
    }

    PlainText {
        objectName: "suggestPlaceholder"
        visible: frameItem.textView.shouldDrawPlaceholder
        x: frameItem.textView.placeholderRect.x
        y: frameItem.textView.placeholderRect.y
        width: Math.min(frameItem.textView.placeholderRect.width, frameItem.shownWidth)
               - 2 * frameItem.textView.placeholderRect.x
        height: frameItem.textView.placeholderRect.height
        wrapMode: Text.Wrap
        color: frameItem.textView.placeholderColor
        font: frameItem.textView.font
        text: frameItem.textView.placeholder
        // The text view's description says it.
        Accessible.ignored: true
    }
}
