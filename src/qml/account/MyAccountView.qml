import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The account binding form on a scroll view: phone number, password and, after "注销", the
// "绑定账号" button. A tap on the background hides the keyboard.
Rectangle {
    id: view

    required property MyAccountController controller

    color: Theme.bgGrayColor

    // Where Return in a field sends the keyboard: the bind button once it is shown; never
    // "注销", which a stray key must not press.
    readonly property Item mainControl: bindButton.visible ? bindButton : null

    component Caption: CaptionText {
        verticalAlignment: Text.AlignVCenter
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Flickable {
        id: scrollView
        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: width
        contentHeight: height * 1.01
        boundsBehavior: Flickable.DragOverBounds
        // Drawn only; a reader says nothing of it.
        ScrollIndicator.vertical: ScrollIndicator { Accessible.ignored: true }

        MouseArea {
            id: backgroundButton
            objectName: "backgroundButton"
            width: scrollView.width
            height: scrollView.height
            onClicked: view.controller.buttonpressed()
        }

        Caption {
            x: 10
            y: 0
            width: 300
            height: 40
            text: "手机号码"
            labelFor: userPhoneText
        }

        StateTextField {
            id: userPhoneText
            objectName: "userPhoneText"
            x: 10
            y: 35
            width: scrollView.width - 20
            height: 40
            fieldState: view.controller.userPhoneText
            focusSink: backgroundButton
            inputMethodHints: Qt.ImhDialableCharactersOnly
            onReturnPressed: view.controller.textFieldShouldReturn(fieldState)
        }

        Caption {
            x: 10
            y: 75
            width: 300
            height: 40
            text: "登录密码"
            labelFor: userPwdText
        }

        StateTextField {
            id: userPwdText
            objectName: "userPwdText"
            x: 10
            y: 110
            width: scrollView.width - 20
            height: 40
            fieldState: view.controller.userPwdText
            focusSink: backgroundButton
            inputMethodHints: Qt.ImhPreferLatin | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onReturnPressed: view.controller.textFieldShouldReturn(fieldState)
        }

        AbstractButton {
            id: bindButton
            objectName: "bindButton"
            focusPolicy: Qt.TabFocus
            x: scrollView.width / 2 - 50
            y: 180
            width: 100
            height: 35
            visible: view.controller.bindButtonShown
            text: "绑定账号"
            Accessible.name: text
            onClicked: view.controller.bindButtonPressed()
            Keys.onReturnPressed: event => { if (!event.isAutoRepeat) bindButton.clicked() }
            Keys.onEnterPressed: event => { if (!event.isAutoRepeat) bindButton.clicked() }

            // Around the button, on the form.
            FocusFrame {
                inset: -4
                surface: Theme.bgGrayColor
            }

            background: Image {
                source: bindButton.down ? "qrc:/brisa/images/button-highlighted.png"
                                        : "qrc:/brisa/images/button-normal.png"
            }
            contentItem: PlainText {
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                text: bindButton.text
                Accessible.ignored: true
            }
        }
    }
}
