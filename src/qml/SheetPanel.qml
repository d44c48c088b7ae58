pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One action sheet: the title and the buttons in index order (destructive first, in red);
// the cancel button stands apart at the bottom.
//
// The keyboard, once the window gives it to the sheet: Tab and Backtab go round its buttons,
// starting at the cancel button (else the first one); Space, Return and Enter press the one
// that has the keyboard; Escape presses the cancel button, when there is one.
//
// A screen reader finds it as a modal dialog named by its title; a sheet whose title only
// keeps room for its content is named by the content's accessibleTitle.
FocusScope {
    id: panel

    property ActionSheet sheet
    property bool isTop: false

    readonly property var groupedButtons: {
        const order = []
        if (!sheet)
            return order
        for (let i = 0; i < sheet.numberOfButtons; ++i) {
            if (i !== sheet.cancelButtonIndex)
                order.push(i)
        }
        return order
    }
    readonly property int firstFocusButton: {
        if (!sheet)
            return -1
        if (sheet.cancelButtonIndex >= 0)
            return sheet.cancelButtonIndex
        return groupedButtons.length > 0 ? groupedButtons[0] : -1
    }

    objectName: isTop ? "topSheet" : ""
    visible: isTop
    enabled: isTop
    height: column.implicitHeight + 8

    Accessible.role: Accessible.Dialog
    Accessible.name: {
        const title = sheet ? sheet.title.trim() : ""
        if (title !== "")
            return title
        const content = sheetContent.item
        return content && content.accessibleTitle !== undefined ? String(content.accessibleTitle) : ""
    }
    AccessibleTraits.modal: true

    Keys.onEscapePressed: {
        if (panel.sheet && panel.sheet.cancelButtonIndex >= 0)
            panel.sheet.tapButton(panel.sheet.cancelButtonIndex)
    }

    component SheetButton: AbstractButton {
        id: button

        required property int buttonIndex
        property bool first: false

        objectName: panel.isTop ? "sheetButton" + buttonIndex : ""
        focusPolicy: Qt.TabFocus
        focus: buttonIndex === panel.firstFocusButton
        width: column.width
        height: 44
        text: panel.sheet ? panel.sheet.buttonTitles[buttonIndex] : ""
        Accessible.name: text
        onClicked: panel.sheet.tapButton(buttonIndex)
        Keys.onReturnPressed: panel.sheet.tapButton(buttonIndex)
        Keys.onEnterPressed: panel.sheet.tapButton(buttonIndex)

        FocusFrame {
            surface: Theme.panelColor
        }

        background: Rectangle {
            color: button.down ? Theme.buttonPressedColor : "transparent"
            Rectangle {
                visible: !button.first
                width: parent.width
                height: 1
                color: Theme.separatorColor
            }
        }

        contentItem: PlainText {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: panel.sheet && button.buttonIndex === panel.sheet.destructiveButtonIndex
                   ? Theme.destructiveColor : Theme.buttonTextColor
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: panel.sheet ? button.buttonIndex === panel.sheet.cancelButtonIndex : false
            text: button.text
            Accessible.ignored: true
        }
    }

    Column {
        id: column
        x: 8
        width: parent.width - 16
        spacing: 8

        Rectangle {
            width: parent.width
            height: group.implicitHeight
            radius: 10
            color: Theme.panelColor
            clip: true
            visible: group.implicitHeight > 0

            Column {
                id: group
                width: parent.width

                PlainText {
                    objectName: panel.isTop ? "sheetTitle" : ""
                    width: parent.width
                    padding: 12
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.captionColor
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    text: panel.sheet ? panel.sheet.title : ""
                    // The sheet's name.
                    Accessible.ignored: true
                }

                OverlayContent {
                    id: sheetContent
                    width: parent.width
                    panel: panel.sheet
                }

                Repeater {
                    model: panel.groupedButtons

                    SheetButton {
                        required property int modelData
                        required property int index
                        buttonIndex: modelData
                        first: index === 0 && !panel.sheet.title
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 44
            radius: 10
            color: "white"
            clip: true
            visible: panel.sheet ? panel.sheet.cancelButtonIndex >= 0 : false

            SheetButton {
                buttonIndex: panel.sheet ? panel.sheet.cancelButtonIndex : -1
                first: true
            }
        }
    }

    transform: Translate {
        id: slide
        y: 0
    }

    Component.onCompleted: rise.start()

    NumberAnimation {
        id: rise
        target: slide
        property: "y"
        from: panel.height
        to: 0
        duration: 250
        easing.type: Easing.OutCubic
    }
}
