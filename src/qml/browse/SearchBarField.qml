import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The search bar: a rounded field with a magnifier, and the cancel button beside it while the
// bar shows one. It reports the user's doing to its SearchBar and follows its state.
Rectangle {
    id: barView

    required property var bar

    height: bar.height
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#c9d3dc" }
        GradientStop { position: 1.0; color: "#a5b3c0" }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#7f8d99"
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
        border.color: "#8a96a2"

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
                border.color: "#8e8e93"
                border.width: 2
            }
            Rectangle {
                x: 8
                y: 9.5
                width: 6
                height: 2.4
                radius: 1.2
                rotation: 45
                color: "#8e8e93"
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
            placeholderTextColor: "#9a9a9a"
            // Drawn as usual while an overlay disables the screen beneath it.
            color: palette.active.text
            text: barView.bar.text
            inputMethodHints: Qt.ImhNoPredictiveText
            Accessible.name: barView.bar.placeholder
            onActiveFocusChanged: {
                if (activeFocus)
                    barView.bar.beginEditing()
            }
            onTextEdited: barView.bar.editText(text)
            onAccepted: barView.bar.clickSearchButton()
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
        implicitWidth: Math.max(50, cancelLabel.implicitWidth + 20)
        implicitHeight: 30
        text: barView.bar.cancelButtonTitle
        Accessible.name: text
        onClicked: barView.bar.clickCancelButton()

        background: Rectangle {
            radius: 5
            border.color: "#56687a"
            gradient: Gradient {
                GradientStop { position: 0.0; color: cancelButton.down ? "#6f8196" : "#9aabbc" }
                GradientStop { position: 1.0; color: cancelButton.down ? "#4b5d70" : "#6f8297" }
            }
        }

        contentItem: PlainText {
            id: cancelLabel
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            text: cancelButton.text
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
