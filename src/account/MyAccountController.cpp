/*
 * Shows the stored account in two fields and lets the agent forget it or bind another.
 * bindButtonPressed validates the input, compares it with the stored pair and calls login; the
 * answer comes back through the request's signals and is stored only when accepted. The screen's
 * own alerts carry a tag, which alertView reads after a tap to clear or focus a field or to leave
 * the screen. Alerts shown through BRISAUtil have no such follow-up here.
 */
#include "MyAccountController.h"

#include "AlertView.h"
#include "AnswerDecoder.h"
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "KeyChainUtil.h"
#include "LoginGate.h"
#include "NavigationController.h"
#include "ProgressRequest.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

MyAccountController::MyAccountController(QObject *parent)
    : ViewController(parent)
    , m_userPhoneText(new TextFieldState(QStringLiteral("荐宝通注册的手机号码"), 0, this))
    , m_userPwdText(new TextFieldState(QStringLiteral("荐宝通网站的登录密码"), 0, this))
    // The progress alert follows the started request, so one that cannot start leaves none.
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::AfterStart, this))
{
    m_userPwdText->setSecureTextEntry(true);
    for (TextFieldState *field : { m_userPhoneText, m_userPwdText }) {
        field->setChangeFilter([this](TextFieldState *edited, TextRange range, const QString &replacement) {
            return textField(edited, range, replacement);
        });
    }
    connect(m_request, &ProgressRequest::finished, this, &MyAccountController::connectionDidFinishLoading);
    connect(m_request, &ProgressRequest::failed, this, &MyAccountController::connectionDidFailWithError);
}

AlertView *MyAccountController::loginAlert() const
{
    return m_request->progressAlert();
}

SoapConnection *MyAccountController::connection() const
{
    return m_request->connection();
}

void MyAccountController::viewDidLoad()
{
    auto *logout = new BarButtonItem(QStringLiteral("注销"), BarButtonItem::Style::Done);
    connect(logout, &BarButtonItem::triggered, this, &MyAccountController::deleteuttonPressed);
    navigationItem()->setRightBarButtonItem(logout);
    // Each entry is loaded on its own, so a phone number saved without a password still appears
    // here. The login screen prefills only a complete pair.
    m_userPhoneText->setText(KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE).value_or(QString()));
    m_userPwdText->setText(KeyChainUtil::load(KeyChainUtil::KEY_USER_PWD).value_or(QString()));
}

void MyAccountController::deleteuttonPressed()
{
    // With the phone number and password gone, storedLogin finds no login. The token has to be
    // deleted separately, because that check does not look at it.
    KeyChainUtil::deleteValue(KeyChainUtil::KEY_USER_PHONE);
    KeyChainUtil::deleteValue(KeyChainUtil::KEY_USER_PWD);
    KeyChainUtil::deleteValue(KeyChainUtil::KEY_TOKEN);
    m_userPhoneText->setText(QString());
    m_userPwdText->setText(QString());
    // The flag only ever goes from false to true, so repeated presses emit the signal once.
    if (!m_bindButtonShown) {
        m_bindButtonShown = true;
        emit bindButtonShownChanged();
    }
}

void MyAccountController::bindButtonPressed()
{
    const QString phone = m_userPhoneText->text();
    const QString password = m_userPwdText->text();
    // When both fields are empty, one alert names both but carries the phone tag, so the agent
    // starts again in the phone field.
    if (phone.isEmpty()) {
        showOwnAlert(password.isEmpty() ? QStringLiteral("请输入手机号码和登录密码！")
                                        : QStringLiteral("请输入手机号码！"),
            PhoneInvalidTag);
        return;
    }
    // Unlike the login screen, a missing password is reported before the number's length.
    if (password.isEmpty()) {
        showOwnAlert(QStringLiteral("请输入登录密码！"), PasswordMissingTag);
        return;
    }
    if (phone.size() != 11) {
        // This alert has no tag and leaves the fields alone, so someone who typed 10 digits can
        // add the missing one. The wrong first digit below uses PhoneInvalidTag instead, which
        // clears the number.
        BRISAUtil::showAlertDialog({}, QStringLiteral("手机号码的长度应为11位！"));
        return;
    }
    if (!phone.startsWith(u'1')) {
        showOwnAlert(QStringLiteral("您输入的手机号码不符合规则!"), PhoneInvalidTag);
        return;
    }
    const std::optional<LoginGate::StoredLogin> stored = LoginGate::storedLogin();
    // Both parts must match for the request to be skipped. After a logout, or when only the phone
    // number is stored, storedLogin is empty and even the same account goes to the service again.
    if (stored && stored->phone == phone && stored->password == password) {
        BRISAUtil::showAlertDialog({}, QStringLiteral("手机号码与登录密码均未发生变更，无需再次绑定！"));
        return;
    }
    login(phone, password);
}

bool MyAccountController::login(const QString &opPhone, const QString &loginPwd)
{
    return m_request->start(
        ServiceOperations::login(opPhone, loginPwd), QStringLiteral("请求处理中，请稍候..."));
}

void MyAccountController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    const ServiceOperations::LoginResult result
        = ServiceOperations::loginResult(AnswerDecoder::decryptedReturn(responseSOAPData));
    if (!result.accepted) {
        BRISAUtil::showAlertDialog({}, QString::fromUtf8(refusedMessage));
        return;
    }
    // Reached only for an accepted account, so a refused one leaves the stored entries as they
    // were. There is no save switch here: the password is stored each time, unlike on the login
    // screen.
    KeyChainUtil::save(KeyChainUtil::KEY_TOKEN, result.storedToken());
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PHONE, m_userPhoneText->text());
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PWD, m_userPwdText->text());
    AlertView *accepted = showAlertView(QStringLiteral("提示"), QString::fromUtf8(acceptedMessage));
    // The screen does not close here. The tag has to be set before a button is tapped, because
    // alertView pops the screen only for BindAcceptedTag.
    accepted->setTag(BindAcceptedTag);
    accepted->show();
}

void MyAccountController::connectionDidFailWithError(const QString &)
{
    // The connection has logged the error's description.
    ProgressRequest::showNetworkFailure();
}

AlertView *MyAccountController::showAlertView(const QString &title, const QString &message)
{
    auto *alert = new AlertView(title, message, QStringLiteral("确定"), { QStringLiteral("取消") });
    watch(alert);
    return alert;
}

void MyAccountController::showOwnAlert(const QString &message, AlertTag tag)
{
    auto *alert = new AlertView(QStringLiteral("提示"), message, QStringLiteral("确定"), {});
    alert->setTag(tag);
    watch(alert);
    alert->show();
}

void MyAccountController::watch(AlertView *alert)
{
    // The guard turns null if the alert is destroyed, so the handler gets a null pointer it can
    // test instead of a dangling one. With this as the context object, the connection ends with
    // the controller.
    QPointer<AlertView> guard(alert);
    connect(alert, &AlertView::clickedButtonAtIndex, this,
        [this, guard](int buttonIndex) { alertView(guard, buttonIndex); });
}

// The button index is ignored, so "确定" and "取消" have the same effect: either one on the accepted
// alert leaves the screen.
void MyAccountController::alertView(AlertView *alert, int)
{
    if (!alert)
        return;
    switch (alert->tag()) {
    case BindAcceptedTag:
        // Pops only while this screen is on top; otherwise the pop would remove a different
        // screen.
        if (navigationController() && navigationController()->topViewController() == this)
            navigationController()->popViewControllerAnimated(true);
        break;
    case PhoneInvalidTag:
        // Only the number is cleared; the typed password stays. The password field gives up the
        // keyboard before the phone field takes it.
        m_userPhoneText->setText(QString());
        m_userPwdText->resignFirstResponder();
        m_userPhoneText->becomeFirstResponder();
        break;
    case PasswordMissingTag:
        m_userPhoneText->resignFirstResponder();
        m_userPwdText->becomeFirstResponder();
        break;
    default:
        break;
    }
}

void MyAccountController::buttonpressed()
{
    m_userPhoneText->resignFirstResponder();
    m_userPwdText->resignFirstResponder();
}

bool MyAccountController::textFieldShouldReturn(TextFieldState *)
{
    // The phone pad has no return key; in practice this is the password field's.
    m_userPwdText->resignFirstResponder();
    return true;
}

bool MyAccountController::textField(TextFieldState *, TextRange range, const QString &) const
{
    // An edit starting at index 10 adds the 11th character and is accepted; one starting at index
    // 11 is refused. That fits the 11 characters bindButtonPressed expects of a phone number, and
    // the same limit holds for the password field, since both share this filter.
    return range.location <= lastEditableIndex;
}
