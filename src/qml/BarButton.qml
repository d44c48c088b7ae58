import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A bordered button of the navigation bar showing a bar item: its title or pictogram.
AbstractButton {
    id: button

    property BarButtonItem item
    property color tint: Theme.navigationBarBgColor

    readonly property bool hasIcon: item ? String(item.iconSource) !== "" : false
    readonly property color faceColor: item && item.prominent ? Theme.doneButtonColor : Qt.darker(tint, 1.15)

    visible: item !== null && item !== undefined
    enabled: item ? item.enabled : false
    implicitHeight: 30
    implicitWidth: hasIcon ? 40 : Math.max(48, implicitContentWidth + 20)
    text: item ? item.displayTitle : ""
    focusPolicy: Qt.TabFocus
    Accessible.name: item ? item.accessibleName : ""
    onClicked: item.trigger()
    // Return acts as Space does: exactly the tap.
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) button.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) button.clicked() }

    FocusFrame {
        surface: button.faceColor
    }

    background: Rectangle {
        radius: 5
        border.color: Qt.darker(button.tint, 1.7)
        // The item's own state: a screen disabled beneath an overlay keeps its look.
        opacity: button.item && button.item.enabled ? 1.0 : 0.5
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.lighter(button.faceColor, button.down ? 1.0 : 1.25) }
            GradientStop { position: 1.0; color: button.down ? Qt.darker(button.faceColor, 1.3) : button.faceColor }
        }
    }

    contentItem: Item {
        implicitWidth: children[0].implicitWidth // the title's

        PlainText {
            anchors.centerIn: parent
            visible: !button.hasIcon
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            text: button.text
            Accessible.ignored: true
        }
        Image {
            anchors.centerIn: parent
            visible: button.hasIcon
            source: button.item ? button.item.iconSource : ""
        }
    }
}
