import QtQuick
import QtQuick.Templates as T

// A text field of the Basic style whose placeholder is plain text (the style's own
// placeholder guesses the format of its text). A screen reader reads it by its caption
// (accessibleLabel, which a CaptionText sets) or else its placeholder, the placeholder as its
// description and what it shows as its value.
T.TextField {
    id: control

    property string accessibleLabel

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    padding: 6
    leftPadding: padding + 4

    color: control.palette.text
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
    placeholderTextColor: control.palette.placeholderText
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: accessibleLabel !== "" ? accessibleLabel : placeholderText
    Accessible.description: placeholderText

    PlainText {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)

        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        visible: !control.length && !control.preeditText
                 && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        renderType: control.renderType
        Accessible.ignored: true
    }
}
