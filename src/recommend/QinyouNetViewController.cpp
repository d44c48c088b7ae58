#include "recommend/QinyouNetViewController.h"

#include "app/BRISAUtil.h"
#include "app/toolkit/ActionSheet.h"
#include "app/toolkit/AlertView.h"
#include "app/toolkit/BarButtonItem.h"
#include "app/toolkit/NavigationController.h"
#include "recommend/LoginGate.h"
#include "recommend/RecommendLayout.h"
#include "recommend/TaggedAlert.h"
#include "service/AnswerDecoder.h"
#include "service/ServiceAnswers.h"
#include "service/ServiceOperations.h"
#include "service/SoapConnection.h"

namespace {

// Neither number field takes a character after the eleventh.
constexpr int lastEditablePosition = 10;

} // namespace

QinyouNetViewController::QinyouNetViewController(QObject *parent)
    : ViewController(parent)
    , m_mainPhoneTextField(QStringLiteral("请输入亲友网主号码"), 1, this)
    , m_subPhoneTextField(QStringLiteral("请输入亲友网子号码"), 2, this)
    , m_viewSize(RecommendLayout::defaultViewSize)
    , m_connection(new SoapConnection(this))
{
    const auto filter = [this](TextFieldState *field, TextRange range, const QString &replacement) {
        return textField(field, range, replacement);
    };
    m_mainPhoneTextField.setChangeFilter(filter);
    m_subPhoneTextField.setChangeFilter(filter);
    connect(
        m_connection, &SoapConnection::finished, this, &QinyouNetViewController::connectionDidFinishLoading);
    connect(
        m_connection, &SoapConnection::failed, this, &QinyouNetViewController::connectionDidFailWithError);
}

void QinyouNetViewController::viewDidLoad()
{
    auto *submit = new BarButtonItem(QStringLiteral("推荐"), BarButtonItem::Style::Done);
    connect(submit, &BarButtonItem::triggered, this, &QinyouNetViewController::submitButtonPressed);
    navigationItem()->setRightBarButtonItem(submit);
}

void QinyouNetViewController::setBusiInfo(const BusiInfo &busiInfo)
{
    m_busiInfo = busiInfo;
    emit busiInfoChanged();
    emit layoutChanged();
}

void QinyouNetViewController::setViewSize(const QSizeF &size)
{
    if (size == m_viewSize || size.isEmpty())
        return;
    m_viewSize = size;
    emit layoutChanged();
}

QVariantMap QinyouNetViewController::frames() const
{
    return RecommendLayout::qinyouNetFrames(m_viewSize, busiDescText()).frames;
}

QSizeF QinyouNetViewController::contentSize() const
{
    return RecommendLayout::qinyouNetFrames(m_viewSize, busiDescText()).contentSize;
}

bool QinyouNetViewController::textField(
    TextFieldState *textField, TextRange range, const QString &replacement)
{
    Q_UNUSED(textField)
    Q_UNUSED(replacement)
    return range.location <= lastEditablePosition;
}

void QinyouNetViewController::buttonpressed()
{
    m_mainPhoneTextField.resignFirstResponder();
    m_subPhoneTextField.resignFirstResponder();
}

void QinyouNetViewController::submitButtonPressed()
{
    // One request at a time: its progress alert covers the screen until it ends.
    if (m_connection->busy())
        return;
    const std::optional<QString> opPhone = LoginGate::loggedInPhone();
    if (!opPhone) {
        ActionSheet *sheet = LoginGate::showLoginSheet(QStringLiteral("用户登录后才能进行业务推荐"));
        connect(sheet, &ActionSheet::clickedButtonAtIndex, this,
            [this, sheet](int buttonIndex) { actionSheet(sheet, buttonIndex); });
        return;
    }
    const QString mainNumber = m_mainPhoneTextField.text();
    const QString subNumber = m_subPhoneTextField.text();
    if (!checkNumber(mainNumber, QStringLiteral("请输入主号码！"), QStringLiteral("主号码的长度应为11位！"),
            QStringLiteral("错误的主号码！"), WrongMainNumberTag))
        return;
    if (!checkNumber(subNumber, QStringLiteral("请输入子号码！"), QStringLiteral("子号码的长度应为11位！"),
            QStringLiteral("错误的子号码！"), WrongSubNumberTag))
        return;

    const QString smsContent
        = ServiceOperations::familySmsContent(mainNumber, subNumber, m_busiInfo.busiCode);
    m_qinyouNetAlertHUD = BRISAUtil::showHUD(QStringLiteral("请求发送中，请稍候..."));
    if (!m_connection->start(ServiceOperations::mockUpSMS(*opPhone, smsContent)))
        dismissProgress();
}

bool QinyouNetViewController::checkNumber(const QString &number, const QString &emptyMessage,
    const QString &lengthMessage, const QString &wrongMessage, int wrongTag)
{
    if (number.isEmpty()) {
        BRISAUtil::showAlertDialog(QString(), emptyMessage);
        return false;
    }
    if (number.size() != 11) {
        BRISAUtil::showAlertDialog(QString(), lengthMessage);
        return false;
    }
    if (!number.startsWith(u'1')) {
        showTaggedAlert(this, QStringLiteral("提示"), wrongMessage, wrongTag);
        return false;
    }
    return true;
}

void QinyouNetViewController::actionSheet(ActionSheet *actionSheet, int buttonIndex)
{
    Q_UNUSED(actionSheet)
    if (buttonIndex == LoginGate::loginButtonIndex)
        LoginGate::pushLoginScreen(this);
}

void QinyouNetViewController::alertView(AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(buttonIndex)
    switch (alertView->tag()) {
    case SuccessTag:
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
        break;
    case WrongMainNumberTag:
        m_mainPhoneTextField.setText(QString());
        m_mainPhoneTextField.becomeFirstResponder();
        break;
    case WrongSubNumberTag:
        m_subPhoneTextField.setText(QString());
        m_subPhoneTextField.becomeFirstResponder();
        break;
    default:
        // The failure alert: both numbers stay for another try.
        break;
    }
}

void QinyouNetViewController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    dismissProgress();
    if (ServiceOperations::isPlainSuccess(AnswerDecoder::decryptedReturn(responseSOAPData)))
        showTaggedAlert(this, QStringLiteral("提示"), QStringLiteral("您的推荐请求发送成功！"), SuccessTag);
    else
        showTaggedAlert(this, QStringLiteral("提示"), QStringLiteral("您的推荐请求发送失败！"), FailureTag);
}

void QinyouNetViewController::connectionDidFailWithError(const QString &errorDescription)
{
    // The connection has logged the error's description.
    Q_UNUSED(errorDescription)
    dismissProgress();
    BRISAUtil::showAlertDialog(QString(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
}

void QinyouNetViewController::dismissProgress()
{
    if (m_qinyouNetAlertHUD)
        m_qinyouNetAlertHUD->dismissWithClickedButtonIndex(0, true);
    m_qinyouNetAlertHUD.clear();
}
