import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The family-network recommendation screen: the main and sub numbers and the business's name
// and description in a scrolling form.
Rectangle {
    id: view

    required property var controller
    readonly property var frames: controller.frames

    color: Theme.bgGrayColor

    Binding {
        target: view.controller
        property: "viewSize"
        value: Qt.size(view.width, view.height)
    }

    Flickable {
        id: scrollView
        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: view.controller.contentSize.width
        contentHeight: view.controller.contentSize.height
        flickableDirection: Flickable.VerticalFlick
        clip: true
        ScrollIndicator.vertical: ScrollIndicator { active: true }

        // Under the controls: a tap anywhere else takes the keyboard away.
        MouseArea {
            objectName: "backgroundButton"
            x: view.frames.backgroundButton.x
            y: view.frames.backgroundButton.y
            width: view.frames.backgroundButton.width
            height: view.frames.backgroundButton.height
            Accessible.role: Accessible.Button
            Accessible.name: "收起键盘"
            onClicked: view.controller.buttonpressed()
        }

        FormCaption {
            frame: view.frames.mainPhoneLabel
            text: "主号码"
        }

        StateTextField {
            objectName: "mainPhoneTextField"
            fieldState: view.controller.mainPhoneTextField
            x: view.frames.mainPhoneTextField.x
            y: view.frames.mainPhoneTextField.y
            width: view.frames.mainPhoneTextField.width
            height: view.frames.mainPhoneTextField.height
            inputMethodHints: Qt.ImhDigitsOnly
        }

        FormCaption {
            frame: view.frames.subPhoneLabel
            text: "子号码"
        }

        StateTextField {
            objectName: "subPhoneTextField"
            fieldState: view.controller.subPhoneTextField
            x: view.frames.subPhoneTextField.x
            y: view.frames.subPhoneTextField.y
            width: view.frames.subPhoneTextField.width
            height: view.frames.subPhoneTextField.height
            inputMethodHints: Qt.ImhDigitsOnly
        }

        FormCaption {
            frame: view.frames.busiNameLabel
            text: "业务名称"
        }

        ReadOnlyTextBox {
            objectName: "busiNameTextview"
            x: view.frames.busiNameTextview.x
            y: view.frames.busiNameTextview.y
            width: view.frames.busiNameTextview.width
            height: view.frames.busiNameTextview.height
            horizontalInset: 8
            text: view.controller.busiNameTextview
        }

        FormCaption {
            frame: view.frames.busiDescLabel
            text: "业务简介"
        }

        ReadOnlyTextBox {
            objectName: "busiDescTextView"
            x: view.frames.busiDescTextView.x
            y: view.frames.busiDescTextView.y
            width: view.frames.busiDescTextView.width
            height: view.frames.busiDescTextView.height
            horizontalInset: 8
            // The box is only 10 higher than its text.
            topInset: 5
            text: view.controller.busiDescTextView
        }
    }
}
