import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The login screen: phone number, password, "记住密码" and the hint about the password.
Rectangle {
    id: view

    required property LoginController controller
    readonly property var frames: controller.frames

    // Down to the hint's bottom: a landscape window scrolls to it.
    implicitHeight: frames.hint.y + frames.hint.height
    color: Theme.loginBgColor

    Binding {
        target: view.controller
        property: "viewSize"
        value: Qt.size(view.width, view.height)
    }

    // A touch on the background takes the keyboard away.
    MouseArea {
        objectName: "loginBackground"
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: "收起键盘"
        onClicked: view.controller.touchesBegan()
    }

    FormCaption {
        font.pixelSize: 14
        frame: view.frames.phoneCaption
        text: "手机号码"
        labelFor: userPhoneText
    }

    StateTextField {
        id: userPhoneText
        objectName: "userPhoneText"
        fieldState: view.controller.userPhoneText
        font.pixelSize: 14
        x: view.frames.userPhoneText.x
        y: view.frames.userPhoneText.y
        width: view.frames.userPhoneText.width
        height: view.frames.userPhoneText.height
        inputMethodHints: Qt.ImhDialableCharactersOnly
        EnterKey.type: Qt.EnterKeyDone
    }

    FormCaption {
        font.pixelSize: 14
        frame: view.frames.passwordCaption
        text: "登录密码"
        labelFor: userPwdText
    }

    StateTextField {
        id: userPwdText
        objectName: "userPwdText"
        fieldState: view.controller.userPwdText
        font.pixelSize: 14
        x: view.frames.userPwdText.x
        y: view.frames.userPwdText.y
        width: view.frames.userPwdText.width
        height: view.frames.userPwdText.height
        EnterKey.type: Qt.EnterKeyDone
        onReturnPressed: view.controller.textFieldShouldReturn(fieldState)
    }

    FormCaption {
        font.pixelSize: 14
        frame: view.frames.switchCaption
        text: "记住密码"
        labelFor: saveSwitch
    }

    Switch {
        id: saveSwitch
        objectName: "isSaveSwitch"
        x: view.frames.isSaveSwitch.x
        y: view.frames.isSaveSwitch.y
        padding: 0
        checked: view.controller.isSaveSwitch
        enabled: view.controller.canKeepLogin
        opacity: enabled ? 1 : 0.5
        // Tab reaches it; a tap leaves the keyboard where it is.
        focusPolicy: Qt.TabFocus
        Accessible.name: "记住密码"
        Accessible.description: enabled ? "" : keepLoginNote.text
        Accessible.checkable: true
        Accessible.checked: checked
        onToggled: view.controller.isSaveSwitch = checked

        FocusFrame {
            inset: -3
            radius: 17
            surface: Theme.loginBgColor
        }
        // The switch's own label (it has no text: its caption stands beside it), which also
        // gives the switch its width.
        contentItem: PlainText {
            leftPadding: saveSwitch.indicator.width + saveSwitch.spacing
            text: saveSwitch.text
            Accessible.ignored: true
        }

        indicator: Rectangle {
            implicitWidth: 52
            implicitHeight: 28
            radius: height / 2
            color: saveSwitch.checked ? Theme.navigationBarBgColor : "white"
            border.color: saveSwitch.checked ? Qt.darker(Theme.navigationBarBgColor, 1.2) : Theme.switchBorderColor

            Rectangle {
                x: saveSwitch.checked ? parent.width - width - 1 : 1
                y: 1
                width: parent.height - 2
                height: width
                radius: width / 2
                color: "white"
                border.color: Theme.switchBorderColor
                Behavior on x { NumberAnimation { duration: 120 } }
            }
        }
    }

    PlainText {
        id: keepLoginNote
        objectName: "keepLoginNote"
        visible: !view.controller.canKeepLogin
        x: view.frames.keepLoginNote.x
        y: view.frames.keepLoginNote.y
        width: view.frames.keepLoginNote.width
        height: view.frames.keepLoginNote.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.hintTextColor
        font.family: Theme.fontFamily
        font.pixelSize: 11
        text: "本机无法保存登录信息，退出后需重新登录"
    }

    Rectangle {
        x: view.frames.separator.x
        y: view.frames.separator.y
        width: view.frames.separator.width
        height: view.frames.separator.height
        color: Theme.lightGrayColor
    }

    PlainText {
        objectName: "loginHint"
        x: view.frames.hint.x
        y: view.frames.hint.y
        width: view.frames.hint.width
        height: view.frames.hint.height
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: Theme.hintTextColor
        font.family: Theme.fontFamily
        font.pixelSize: 14
        text: view.controller.hintText
    }
}
