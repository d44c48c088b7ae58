#include "LoginController.h"

#include "AlertView.h"
#include "AnswerDecoder.h"
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "ClientSettings.h"
#include "KeyChainUtil.h"
#include "LoginGate.h"
#include "NavigationController.h"
#include "ProgressRequest.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QRectF>

LoginController::LoginController(QObject *parent)
    : ViewController(parent)
    , m_userPhoneText(QStringLiteral("荐宝通注册的手机号码"), 0, this)
    , m_userPwdText(QStringLiteral("荐宝通网站的登录密码"), 0, this)
    // The phone window's screen area at its default size, until the view reports its own.
    , m_viewSize(320, 367)
    // The progress alert follows the started request, so one that cannot start leaves none.
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::AfterStart, this))
{
    m_userPwdText.setSecureTextEntry(true);
    // Connected once here, since the same request object serves each login attempt.
    connect(m_request, &ProgressRequest::finished, this, &LoginController::connectionDidFinishLoading);
    connect(m_request, &ProgressRequest::failed, this, &LoginController::connectionDidFailWithError);
}

void LoginController::viewDidLoad()
{
    auto *loginItem = new BarButtonItem(QStringLiteral("登录"), BarButtonItem::Style::Done);
    connect(loginItem, &BarButtonItem::triggered, this, &LoginController::loginAction);
    navigationItem()->setRightBarButtonItem(loginItem);

    // Prefilled only for an agent who counts as logged in: phone and password both stored.
    if (const std::optional<LoginGate::StoredLogin> login = LoginGate::storedLogin()) {
        m_userPhoneText.setText(login->phone);
        m_userPwdText.setText(login->password);
    }
    // Known once the store has been asked, as the prefill just did.
    m_canKeepLogin = KeyChainUtil::keepsValuesAcrossRuns();
    emit canKeepLoginChanged();
}

SoapConnection *LoginController::connection() const
{
    return m_request->connection();
}

AlertView *LoginController::loginAlert() const
{
    return m_request->progressAlert();
}

void LoginController::setSaveSwitch(bool on)
{
    // Without a store to keep it the switch stays on: the password then lasts this run.
    if (on == m_isSaveSwitch || !m_canKeepLogin)
        return;
    m_isSaveSwitch = on;
    emit saveSwitchChanged();
}

QString LoginController::hintText() const
{
    return QStringLiteral("1.登录密码为您在荐宝通网站上注册使用的服务密码。\n\n2.您可以在")
        + ClientSettings::websiteURL()
        + QStringLiteral(" 上设置服务密码；先通过短信密码登录，再设置服务密码。");
}

void LoginController::setViewSize(const QSizeF &size)
{
    // A size with a zero or negative side is ignored, so the frames keep the last usable width. A
    // change of height alone still emits layoutChanged, although the frames come out the same.
    if (size == m_viewSize || size.isEmpty())
        return;
    m_viewSize = size;
    emit layoutChanged();
}

QVariantMap LoginController::framesFor(qreal width)
{
    const qreal w = width;
    return {
        { QStringLiteral("phoneCaption"), QRectF(10, 5, w - 20, 25) },
        { QStringLiteral("userPhoneText"), QRectF(10, 30, w - 20, 35) },
        { QStringLiteral("passwordCaption"), QRectF(10, 75, w - 20, 25) },
        { QStringLiteral("userPwdText"), QRectF(10, 100, w - 20, 35) },
        { QStringLiteral("switchCaption"), QRectF(10, 145, 80, 25) },
        { QStringLiteral("isSaveSwitch"), QRectF(90, 145, 0, 0) },
        { QStringLiteral("keepLoginNote"), QRectF(10, 173, w - 20, 12) },
        { QStringLiteral("separator"), QRectF(0, 185, w, 1) },
        { QStringLiteral("hint"), QRectF(10, 190, w - 20, 120) },
    };
}

void LoginController::loginAction()
{
    // One request at a time: its progress alert covers the screen until it ends.
    if (m_request->refusesWhileBusy())
        return;
    const QString phone = m_userPhoneText.text();
    const QString password = m_userPwdText.text();
    // The checks form one chain, so a single alert names the first problem. "12345" without a
    // password reports the length; the missing password comes up only once the number has 11
    // characters and starts with 1.
    QString problem;
    if (phone.isEmpty())
        problem = password.isEmpty() ? QStringLiteral("请填写手机号码和登录密码！")
                                     : QStringLiteral("请填写手机号码！");
    else if (phone.size() != 11)
        problem = QStringLiteral("手机号码的长度应为11位！");
    else if (!phone.startsWith(u'1'))
        problem = QStringLiteral("错误的手机号码！");
    else if (password.isEmpty())
        problem = QStringLiteral("请填写登录密码！");
    if (!problem.isEmpty()) {
        BRISAUtil::showAlertDialog(QString(), problem);
        return;
    }

    login(phone, password);
}

void LoginController::login(const QString &opPhone, const QString &loginPwd)
{
    m_request->start(ServiceOperations::login(opPhone, loginPwd), QStringLiteral("数据请求中，请稍候..."));
}

bool LoginController::textFieldShouldReturn(TextFieldState *textField)
{
    // A null field is skipped, and the result is true either way.
    if (textField)
        textField->resignFirstResponder();
    return true;
}

void LoginController::touchesBegan()
{
    m_userPhoneText.resignFirstResponder();
    m_userPwdText.resignFirstResponder();
}

void LoginController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    const ServiceOperations::LoginResult result
        = ServiceOperations::loginResult(AnswerDecoder::decryptedReturn(responseSOAPData));
    // A refusal returns before anything is stored, so credentials from an earlier login survive
    // it.
    if (!result.accepted) {
        BRISAUtil::showAlertDialog(QStringLiteral("提示"), QStringLiteral("用户名或密码错误,请确认后重试!"));
        return;
    }
    KeyChainUtil::save(KeyChainUtil::KEY_TOKEN, result.storedToken());
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PHONE, m_userPhoneText.text());
    // With the switch off, a password stored earlier is removed too. storedLogin needs both
    // entries, so the next login screen then opens with empty fields even though the phone number
    // was saved.
    if (m_isSaveSwitch)
        KeyChainUtil::save(KeyChainUtil::KEY_USER_PWD, m_userPwdText.text());
    else
        KeyChainUtil::deleteValue(KeyChainUtil::KEY_USER_PWD);
    // Popping comes after the saves, so the screen that appears next can already load the new
    // entries. Without a navigation stack the login is still stored and the screen stays.
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
}

void LoginController::connectionDidFailWithError(const QString &errorDescription)
{
    // The connection has logged the error's description.
    Q_UNUSED(errorDescription)
    ProgressRequest::showNetworkFailure();
}
