import QtQuick
import QtQuick.Templates as T

// A multi-line text area of the Basic style that edits plain text and draws no placeholder of
// its own (the style's placeholder guesses the format of its text).
T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset)

    padding: 6
    leftPadding: padding + 4

    textFormat: TextEdit.PlainText
    color: control.palette.text
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
}
