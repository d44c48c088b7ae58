#pragma once

#include "AlertView.h"
#include "TextFieldState.h"
#include "ViewController.h"

#include <QSizeF>
#include <QVariantMap>

class ProgressRequest;
class SoapConnection;

// The login screen: the agent's phone number and platform password, "记住密码", and the
// "登录" bar button, which checks the fields and calls login. An accepted login stores the
// token, the phone number and (with the switch on) the password, then closes the screen.
class LoginController : public ViewController
{
    Q_OBJECT
    Q_CLASSINFO("view", "account/LoginView.qml")
    Q_PROPERTY(TextFieldState *userPhoneText READ userPhoneText CONSTANT)
    Q_PROPERTY(TextFieldState *userPwdText READ userPwdText CONSTANT)
    Q_PROPERTY(bool isSaveSwitch READ isSaveSwitch WRITE setSaveSwitch NOTIFY saveSwitchChanged)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    // False when no credential store keeps the login across runs: the switch stays on, shown
    // disabled, with a note that the agent logs in again after quitting.
    Q_PROPERTY(bool canKeepLogin READ canKeepLogin NOTIFY canKeepLoginChanged)
    // The width of the screen's view (W); the view reports it.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY layoutChanged)
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY layoutChanged)

public:
    explicit LoginController(QObject *parent = nullptr);

    TextFieldState *userPhoneText() { return &m_userPhoneText; }
    TextFieldState *userPwdText() { return &m_userPwdText; }
    bool isSaveSwitch() const { return m_isSaveSwitch; }
    void setSaveSwitch(bool on);
    QString hintText() const;
    bool canKeepLogin() const { return m_canKeepLogin; }

    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QVariantMap frames() const { return framesFor(m_viewSize.width()); }
    // The controls' frames for a view `width` wide; the switch keeps its own size.
    static QVariantMap framesFor(qreal width);

    // "登录": checks the two fields in order and starts the login.
    Q_INVOKABLE void loginAction();
    // Builds and starts the login request.
    void login(const QString &opPhone, const QString &loginPwd);
    // The Done key of the password field: only hides the keyboard.
    Q_INVOKABLE bool textFieldShouldReturn(TextFieldState *textField);
    // A touch on the background: both fields give up the keyboard.
    Q_INVOKABLE void touchesBegan();

    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);

    SoapConnection *connection() const;
    AlertView *loginAlert() const;

signals:
    void saveSwitchChanged();
    void canKeepLoginChanged();
    void layoutChanged();

protected:
    void viewDidLoad() override;

private:
    TextFieldState m_userPhoneText;
    TextFieldState m_userPwdText;
    bool m_isSaveSwitch = true;
    bool m_canKeepLogin = true;
    QSizeF m_viewSize;
    ProgressRequest *m_request;
};
