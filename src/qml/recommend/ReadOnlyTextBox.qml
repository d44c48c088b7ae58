import QtQuick
import Brisa

// A read-only text view placed by its frame: white, corners rounded at 5 and clipped, no
// border, no scrolling. A screen reader reads it as read-only text named by its caption
// (accessibleLabel, which a CaptionText sets), its text as the value and the description.
Rectangle {
    id: box

    property rect frame
    property alias text: content.text
    property string accessibleLabel
    property real horizontalInset: 10
    property real topInset: 8

    x: frame.x
    y: frame.y
    width: frame.width
    height: frame.height
    color: "white"
    radius: 5
    clip: true

    TextEdit {
        id: content
        anchors.fill: parent
        leftPadding: box.horizontalInset
        rightPadding: box.horizontalInset
        topPadding: box.topInset
        readOnly: true
        textFormat: TextEdit.PlainText
        activeFocusOnPress: false
        // Reached by Tab after its caption, so a reader says which business this is.
        activeFocusOnTab: true
        // The wrap TextMeasure measures the box's height with.
        wrapMode: TextEdit.Wrap
        horizontalAlignment: TextEdit.AlignLeft
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        Accessible.role: Accessible.EditableText
        Accessible.name: box.accessibleLabel
        // Also as the description: Orca reads a read-only text's line from Qt Quick's text
        // interface, which gives it nothing, and speaks the description.
        Accessible.description: content.text
        Accessible.readOnly: true
        Accessible.multiLine: true
    }

    FocusFrame {
        target: content
        radius: box.radius
    }
}
