pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One alert: title, message, optional content, buttons. Two buttons sit side by side in index
// order; otherwise they are stacked with the cancel button last. A progress alert is a dark
// box with a spinner and no buttons.
//
// The keyboard, once the window gives it to the box: Tab and Backtab go round its buttons,
// starting at the alert's keyboard cancel button (the cancel button, or the one that keeps
// things as they are), else the first one; Space, Return and Enter press the one that has the
// keyboard; Escape presses the keyboard cancel button, when there is one.
//
// A screen reader finds it as a modal alert named by its title (else its message), the message
// as its description, and hears it when it comes on top; the progress alert is busy.
FocusScope {
    id: box

    property AlertView alert
    property bool isTop: false
    property real maximumHeight: 440

    readonly property bool progress: alert ? alert.showsActivityIndicator : false
    readonly property color textColor: progress ? "white" : "black"
    readonly property bool buttonsInRow: alert ? alert.numberOfButtons === 2 : false
    readonly property var buttonOrder: {
        if (!alert)
            return []
        const order = []
        const cancel = alert.cancelButtonIndex
        for (let i = 0; i < alert.numberOfButtons; ++i) {
            if (buttonsInRow || i !== cancel)
                order.push(i)
        }
        if (!buttonsInRow && cancel >= 0)
            order.push(cancel)
        return order
    }
    readonly property int firstFocusButton: {
        if (!alert)
            return -1
        if (alert.keyboardCancelButtonIndex >= 0)
            return alert.keyboardCancelButtonIndex
        return buttonOrder.length > 0 ? buttonOrder[0] : -1
    }

    objectName: isTop ? "topAlert" : ""
    visible: isTop
    enabled: isTop
    width: 270
    height: Math.min(column.implicitHeight, maximumHeight)
    clip: true

    Accessible.role: Accessible.AlertMessage
    // Blank message lines only keep room for the content.
    readonly property string message: alert ? alert.message.trim() : ""

    Accessible.name: alert ? (alert.title !== "" ? alert.title : message) : ""
    Accessible.description: alert && alert.title !== "" ? message : ""
    AccessibleTraits.busy: progress
    AccessibleTraits.modal: true
    onIsTopChanged: if (isTop) AccessibilityEvents.announce(box)

    Keys.onEscapePressed: {
        if (box.alert && box.alert.keyboardCancelButtonIndex >= 0)
            box.alert.tapButton(box.alert.keyboardCancelButtonIndex)
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: box.progress ? Theme.progressPanelColor : Theme.panelColor
    }

    // An alert taller than the window allows (a phone turned on its side) scrolls, buttons and all.
    Flickable {
        id: scroller
        objectName: box.isTop ? "alertScroller" : ""
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        // Drawn only; a reader says nothing of it.
        ScrollIndicator.vertical: ScrollIndicator { Accessible.ignored: true }
    }

    Column {
        id: column
        parent: scroller.contentItem
        width: box.width
        topPadding: 18

        PlainText {
            objectName: box.isTop ? "alertTitle" : ""
            width: parent.width
            leftPadding: 14
            rightPadding: 14
            bottomPadding: 6
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: box.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            text: box.alert ? box.alert.title : ""
            // The box's name.
            Accessible.ignored: true
        }

        PlainText {
            objectName: box.isTop ? "alertMessage" : ""
            width: parent.width
            leftPadding: 14
            rightPadding: 14
            bottomPadding: 6
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: box.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 14
            text: box.alert ? box.alert.message : ""
            // The box's description.
            Accessible.ignored: true
        }

        OverlayContent {
            width: parent.width
            panel: box.alert
        }

        Item {
            width: parent.width
            height: 64
            visible: box.progress

            BusyIndicator {
                objectName: box.isTop ? "alertSpinner" : ""
                anchors.centerIn: parent
                width: 40
                height: 40
                running: box.progress
                palette.dark: "white"
                // The alert's own node says that it is busy.
                Accessible.ignored: true
            }
        }

        Item {
            width: parent.width
            height: 12
            visible: !box.progress
        }

        Grid {
            width: parent.width
            columns: box.buttonsInRow ? 2 : 1

            Repeater {
                model: box.buttonOrder

                AbstractButton {
                    id: button

                    required property int modelData
                    required property int index

                    objectName: box.isTop ? "alertButton" + modelData : ""
                    focusPolicy: Qt.TabFocus
                    focus: modelData === box.firstFocusButton
                    width: box.buttonsInRow ? box.width / 2 : box.width
                    height: 44
                    text: box.alert ? box.alert.buttonTitles[modelData] : ""
                    Accessible.name: text
                    onClicked: box.alert.tapButton(modelData)
                    Keys.onReturnPressed: box.alert.tapButton(modelData)
                    Keys.onEnterPressed: box.alert.tapButton(modelData)

                    FocusFrame {
                        surface: Theme.panelColor
                    }

                    background: Rectangle {
                        color: button.down ? Theme.buttonPressedColor : "transparent"
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.separatorColor
                        }
                        Rectangle {
                            visible: box.buttonsInRow && button.index > 0
                            width: 1
                            height: parent.height
                            color: Theme.separatorColor
                        }
                    }

                    contentItem: PlainText {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: Theme.buttonTextColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.bold: box.alert ? button.modelData === box.alert.cancelButtonIndex : false
                        text: button.text
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    Component.onCompleted: {
        appear.start()
        if (isTop)
            AccessibilityEvents.announce(box)
    }

    ParallelAnimation {
        id: appear
        NumberAnimation { target: box; property: "scale"; from: 1.1; to: 1.0; duration: 150; easing.type: Easing.OutQuad }
        NumberAnimation { target: box; property: "opacity"; from: 0.0; to: 1.0; duration: 150 }
    }
}
