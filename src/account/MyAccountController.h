#pragma once

#include "AlertView.h"
#include "NavigationController.h"
#include "TextFieldState.h"
#include "ViewController.h"

#include <QString>

class ProgressRequest;
class SoapConnection;

// The agent's own account: the stored phone number and password in a form. "注销" forgets
// them and offers "绑定账号", which checks the typed account, logs it in and stores it.
class MyAccountController : public ViewController
{
    Q_OBJECT
    Q_CLASSINFO("view", "account/MyAccountView.qml")
    Q_PROPERTY(TextFieldState *userPhoneText READ userPhoneText CONSTANT)
    Q_PROPERTY(TextFieldState *userPwdText READ userPwdText CONSTANT)
    Q_PROPERTY(bool bindButtonShown READ isBindButtonShown NOTIFY bindButtonShownChanged)

public:
    // Tags of the screen's own alerts.
    enum AlertTag { BindAcceptedTag = 3, PhoneInvalidTag = 4, PasswordMissingTag = 5 };
    // Typing stops after this many characters: an edit may start at this index at most.
    static constexpr int lastEditableIndex = 10;

    explicit MyAccountController(QObject *parent = nullptr);

    TextFieldState *userPhoneText() const { return m_userPhoneText; }
    TextFieldState *userPwdText() const { return m_userPwdText; }
    bool isBindButtonShown() const { return m_bindButtonShown; }

    AlertView *loginAlert() const;
    SoapConnection *connection() const;

    // The bar button "注销".
    Q_INVOKABLE void deleteuttonPressed();
    Q_INVOKABLE void bindButtonPressed();
    // True when the request is under way.
    bool login(const QString &opPhone, const QString &loginPwd);
    // Title, message, "确定" (index 0) and "取消" (index 1); not yet shown.
    AlertView *showAlertView(const QString &title, const QString &message);
    void alertView(AlertView *alert, int buttonIndex);
    // A tap on the form's background.
    Q_INVOKABLE void buttonpressed();
    // The return key of either field.
    Q_INVOKABLE bool textFieldShouldReturn(TextFieldState *field);
    // Whether the field takes the edit: only where it starts is looked at.
    bool textField(TextFieldState *field, TextRange range, const QString &replacementString) const;

    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);

    static constexpr const char *refusedMessage = "手机号码与登录密码不匹配，绑定失败!";
    static constexpr const char *acceptedMessage = "账号绑定成功！";

signals:
    void bindButtonShownChanged();

protected:
    void viewDidLoad() override;

private:
    // An alert titled "提示" with the single button "确定", answered by alertView().
    void showOwnAlert(const QString &message, AlertTag tag);
    void watch(AlertView *alert);

    TextFieldState *m_userPhoneText;
    TextFieldState *m_userPwdText;
    bool m_bindButtonShown = false;
    ProgressRequest *m_request;
};
