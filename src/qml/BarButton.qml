import QtQuick
import QtQuick.Controls.Basic

// A bordered button of the navigation bar showing a bar item: its title or pictogram.
AbstractButton {
    id: button

    property var item
    property color tint: Theme.navigationBarBgColor

    readonly property bool hasIcon: item ? item.iconSource.toString() !== "" : false

    visible: item !== null && item !== undefined
    enabled: item ? item.enabled : false
    implicitHeight: 30
    implicitWidth: hasIcon ? 40 : Math.max(48, label.implicitWidth + 20)
    text: item ? item.displayTitle : ""
    focusPolicy: Qt.TabFocus
    Accessible.name: item ? item.accessibleName : ""
    onClicked: item.trigger()

    background: Rectangle {
        id: face
        readonly property color base: button.item && button.item.prominent ? Theme.doneButtonColor
                                                                           : Qt.darker(button.tint, 1.15)
        radius: 5
        border.color: Qt.darker(button.tint, 1.7)
        // The item's own state: a screen disabled beneath an overlay keeps its look.
        opacity: button.item && button.item.enabled ? 1.0 : 0.5
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.lighter(face.base, button.down ? 1.0 : 1.25) }
            GradientStop { position: 1.0; color: button.down ? Qt.darker(face.base, 1.3) : face.base }
        }
    }

    contentItem: Item {
        PlainText {
            id: label
            anchors.centerIn: parent
            visible: !button.hasIcon
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            text: button.text
        }
        Image {
            anchors.centerIn: parent
            visible: button.hasIcon
            source: button.item ? button.item.iconSource : ""
            sourceSize.width: 20
            sourceSize.height: 20
        }
    }
}
