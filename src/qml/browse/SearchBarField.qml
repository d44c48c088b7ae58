import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The search bar: a rounded field with a magnifier, and the cancel button beside it while the
// bar shows one. It reports the user's doing to its SearchBar and follows its state.
Rectangle {
    id: barView

    required property SearchBar bar

    height: bar.height
    gradient: Gradient {
        GradientStop { position: 0.0; color: Theme.searchBarTopColor }
        GradientStop { position: 1.0; color: Theme.searchBarBottomColor }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.searchBarLineColor
    }

    Rectangle {
        id: fieldFrame
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: cancelButton.visible ? cancelButton.left : parent.right
        anchors.rightMargin: 6
        height: 30
        radius: height / 2
        color: "white"
        border.color: Theme.searchFieldBorderColor

        Item {
            id: magnifier
            x: 9
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14

            Rectangle {
                width: 10
                height: 10
                radius: 5
                color: "transparent"
                border.color: Theme.systemGrayColor
                border.width: 2
            }
            Rectangle {
                x: 8
                y: 9.5
                width: 6
                height: 2.4
                radius: 1.2
                rotation: 45
                color: Theme.systemGrayColor
                antialiasing: true
            }
        }

        PlainTextField {
            id: field
            objectName: "searchField"
            anchors.left: magnifier.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            background: null
            font.family: Theme.fontFamily
            font.pixelSize: 14
            placeholderText: barView.bar.placeholder
            placeholderTextColor: Theme.searchPlaceholderColor
            // Drawn as usual while an overlay disables the screen beneath it.
            color: palette.active.text
            text: barView.bar.text
            inputMethodHints: Qt.ImhNoPredictiveText
            onActiveFocusChanged: {
                if (activeFocus)
                    barView.bar.beginEditing()
            }
            onTextEdited: barView.bar.editText(text)
            onAccepted: {
                barView.bar.clickSearchButton()
                FocusMoves.returnInField(field)
            }
        }

        FocusFrame {
            target: field
            radius: fieldFrame.radius
        }
    }

    AbstractButton {
        id: cancelButton
        objectName: "searchCancelButton"
        focusPolicy: Qt.TabFocus
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: barView.bar.showsCancelButton
        implicitWidth: Math.max(50, implicitContentWidth + 20)
        implicitHeight: 30
        text: barView.bar.cancelButtonTitle
        Accessible.name: text
        onClicked: barView.bar.clickCancelButton()
        Keys.onReturnPressed: event => { if (!event.isAutoRepeat) cancelButton.clicked() }
        Keys.onEnterPressed: event => { if (!event.isAutoRepeat) cancelButton.clicked() }

        FocusFrame {
            surface: Theme.cancelButtonBottomColor
        }

        background: Rectangle {
            radius: 5
            border.color: Theme.cancelButtonBorderColor
            gradient: Gradient {
                GradientStop { position: 0.0; color: cancelButton.down ? Theme.cancelButtonPressedTopColor : Theme.cancelButtonTopColor }
                GradientStop { position: 1.0; color: cancelButton.down ? Theme.cancelButtonPressedBottomColor : Theme.cancelButtonBottomColor }
            }
        }

        contentItem: PlainText {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            text: cancelButton.text
            Accessible.ignored: true
        }
    }

    Connections {
        target: barView.bar

        function onFirstResponderChanged() {
            if (!barView.bar.firstResponder)
                field.focus = false
        }
    }
}
