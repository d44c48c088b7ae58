#include "recommend/BusiRecommendViewController.h"

#include "app/BRISAUtil.h"
#include "app/toolkit/ActionSheet.h"
#include "app/toolkit/AlertView.h"
#include "app/toolkit/BarButtonItem.h"
#include "app/toolkit/NavigationController.h"
#include "app/toolkit/Toast.h"
#include "recommend/LoginGate.h"
#include "recommend/RecommendLayout.h"
#include "recommend/RecommendLog.h"
#include "recommend/TaggedAlert.h"
#include "service/AnswerDecoder.h"
#include "service/ServiceAnswers.h"
#include "service/ServiceOperations.h"
#include "service/SoapConnection.h"

namespace {

// The number field takes no character after the eleventh.
constexpr int lastEditablePosition = 10;

} // namespace

BusiRecommendViewController::BusiRecommendViewController(QObject *parent)
    : ViewController(parent)
    , m_phoneTextField(QStringLiteral("请输入客户手机号码"), 0, this)
    , m_viewSize(RecommendLayout::defaultViewSize)
    , m_connection(new SoapConnection(this))
{
    m_phoneTextField.setChangeFilter(
        [this](TextFieldState *field, TextRange range, const QString &replacement) {
            return textField(field, range, replacement);
        });
    connect(m_connection, &SoapConnection::finished, this,
        &BusiRecommendViewController::connectionDidFinishLoading);
    connect(m_connection, &SoapConnection::failed, this,
        &BusiRecommendViewController::connectionDidFailWithError);
}

void BusiRecommendViewController::viewDidLoad()
{
    auto *submit = new BarButtonItem(QStringLiteral("推荐"), BarButtonItem::Style::Done);
    connect(submit, &BarButtonItem::triggered, this, &BusiRecommendViewController::submitButtonPressed);
    navigationItem()->setRightBarButtonItem(submit);
}

void BusiRecommendViewController::setBusiInfo(const BusiInfo &busiInfo)
{
    m_busiInfo = busiInfo;
    emit busiInfoChanged();
    emit layoutChanged();
}

QString BusiRecommendViewController::busiDescText() const
{
    return m_busiInfo.busiDesc.isEmpty() ? QStringLiteral("暂无业务描述。") : m_busiInfo.busiDesc;
}

void BusiRecommendViewController::setViewSize(const QSizeF &size)
{
    if (size == m_viewSize || size.isEmpty())
        return;
    m_viewSize = size;
    emit layoutChanged();
}

QVariantMap BusiRecommendViewController::frames() const
{
    return RecommendLayout::busiRecommendFrames(m_viewSize, busiDescText()).frames;
}

QSizeF BusiRecommendViewController::contentSize() const
{
    return RecommendLayout::busiRecommendFrames(m_viewSize, busiDescText()).contentSize;
}

bool BusiRecommendViewController::textField(
    TextFieldState *textField, TextRange range, const QString &replacement)
{
    Q_UNUSED(replacement)
    if (textField->tag() != 0)
        return true;
    return range.location <= lastEditablePosition;
}

void BusiRecommendViewController::buttonpressed()
{
    m_phoneTextField.resignFirstResponder();
}

void BusiRecommendViewController::submitButtonPressed()
{
    // One request at a time: its progress alert covers the screen until it ends.
    if (m_connection->busy())
        return;
    const std::optional<QString> opPhone = LoginGate::loggedInPhone();
    if (!opPhone) {
        ActionSheet *sheet = LoginGate::showLoginSheet(QStringLiteral("必须用户登陆后才能推荐业务"));
        connect(sheet, &ActionSheet::clickedButtonAtIndex, this,
            [this, sheet](int buttonIndex) { actionSheet(sheet, buttonIndex); });
        return;
    }
    const QString number = m_phoneTextField.text();
    if (number.isEmpty()) {
        BRISAUtil::showAlertDialog(QString(), QStringLiteral("请输入客户手机号码！"));
        return;
    }
    if (number.size() != 11) {
        BRISAUtil::showAlertDialog(QString(), QStringLiteral("手机号码的长度应为11位！"));
        return;
    }
    if (!number.startsWith(u'1')) {
        showTaggedAlert(this, QStringLiteral("提示"), QStringLiteral("错误的手机号码"), WrongNumberTag);
        return;
    }

    const QString smsContent = ServiceOperations::businessSmsContent(number, m_busiInfo.busiCode);
    m_recommendInfoAlert = BRISAUtil::showHUD(QStringLiteral("短信发送中，请稍等..."));
    if (!m_connection->start(ServiceOperations::mockUpSMS(*opPhone, smsContent)))
        dismissProgress();
}

void BusiRecommendViewController::actionSheet(ActionSheet *actionSheet, int buttonIndex)
{
    Q_UNUSED(actionSheet)
    if (buttonIndex == LoginGate::loginButtonIndex)
        LoginGate::pushLoginScreen(this);
}

void BusiRecommendViewController::alertView(AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(buttonIndex)
    switch (alertView->tag()) {
    case SuccessTag:
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
        break;
    case WrongNumberTag:
        m_phoneTextField.setText(QString());
        m_phoneTextField.becomeFirstResponder();
        break;
    default:
        // The failure alert: the number stays for another try.
        break;
    }
}

void BusiRecommendViewController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    dismissProgress();
    const std::optional<QString> answer = AnswerDecoder::decryptedReturn(responseSOAPData);
    qCDebug(lcRecommend, "%s", qUtf8Printable(answer.value_or(QString())));
    if (ServiceOperations::isPlainSuccess(answer))
        showTaggedAlert(
            this, QStringLiteral("成功提示"), QStringLiteral("短信成功发送，谢谢您的支持！"), SuccessTag);
    else
        showTaggedAlert(
            this, QStringLiteral("错误提示"), QStringLiteral("短信发送失败，请稍后重试！"), FailureTag);
}

void BusiRecommendViewController::connectionDidFailWithError(const QString &errorDescription)
{
    Q_UNUSED(errorDescription)
    dismissProgress();
    Toast::showText(QStringLiteral("网络链接失败，请确认您的网络已打开"));
    qCWarning(lcRecommend, "ERROR with theConenction");
}

void BusiRecommendViewController::dismissProgress()
{
    if (m_recommendInfoAlert)
        m_recommendInfoAlert->dismissWithClickedButtonIndex(0, true);
    m_recommendInfoAlert.clear();
}
