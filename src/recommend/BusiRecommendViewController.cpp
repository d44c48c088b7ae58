/*
 * Sets up the recommendation form for a single customer number: its wording, its field and the SMS
 * text. The base class runs the submission, asks smsContent() for the text once the number has
 * passed, and hands the end of the request back to the two connection handlers. A loaded answer
 * becomes a success or failure alert, a lost connection only a toast.
 */
#include "BusiRecommendViewController.h"

#include "AnswerDecoder.h"
#include "RecommendLog.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "Toast.h"

BusiRecommendViewController::BusiRecommendViewController(QObject *parent)
    : RecommendViewController(
        {
            .loginSheetTitle = QStringLiteral("必须用户登陆后才能推荐业务"),
            .progressText = QStringLiteral("短信发送中，请稍等..."),
            .successTitle = QStringLiteral("成功提示"),
            .successMessage = QStringLiteral("短信成功发送，谢谢您的支持！"),
            .failureTitle = QStringLiteral("错误提示"),
            .failureMessage = QStringLiteral("短信发送失败，请稍后重试！"),
        },
        parent)
    , m_phoneTextField(QStringLiteral("请输入客户手机号码"), 0, this)
{
    // WrongNumberTag ties the wrong-number alert to this field, so that alertView() in the base
    // class knows which one to clear.
    addNumberField({ &m_phoneTextField, QStringLiteral("请输入客户手机号码！"),
        QStringLiteral("手机号码的长度应为11位！"), QStringLiteral("错误的手机号码"), WrongNumberTag });
    // This screen's failure line names no error.
    connection()->setFailureLine(SoapConnection::FailureLine::Fixed);
}

QString BusiRecommendViewController::busiDescText() const
{
    // layout() measures this same text, so the box has room for the substitute line too.
    return busiInfo().busiDesc.isEmpty() ? QStringLiteral("暂无业务描述。") : busiInfo().busiDesc;
}

RecommendLayout::Frames BusiRecommendViewController::layout() const
{
    return RecommendLayout::busiRecommendFrames(viewSize(), busiDescText());
}

QString BusiRecommendViewController::smsContent() const
{
    return ServiceOperations::businessSmsContent(m_phoneTextField.text(), busiInfo().busiCode);
}

bool BusiRecommendViewController::textField(
    TextFieldState *textField, TextRange range, const QString &replacement)
{
    Q_UNUSED(replacement)
    return textField->tag() != 0 || startsWithinNumber(range);
}

void BusiRecommendViewController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    // An absent answer is logged as an empty line, but showResult() still receives it as absent.
    const std::optional<QString> answer = AnswerDecoder::decryptedReturn(responseSOAPData);
    qCDebug(lcRecommend, "%s", qUtf8Printable(answer.value_or(QString())));
    showResult(answer);
}

void BusiRecommendViewController::connectionDidFailWithError(const QString &errorDescription)
{
    Q_UNUSED(errorDescription)
    Toast::showText(QStringLiteral("网络链接失败，请确认您的网络已打开"));
}
