/*
 * Sets up the recommendation form for a family network: its wording, two number fields and an SMS
 * text made from both numbers and the business code. The base class checks the fields, sends the
 * request and reports its end to the connection handlers here. A loaded answer leads to a success
 * or failure alert, a failed connection to the network message of ProgressRequest.
 */
#include "QinyouNetViewController.h"

#include "AnswerDecoder.h"
#include "ProgressRequest.h"
#include "ServiceOperations.h"

QinyouNetViewController::QinyouNetViewController(QObject *parent)
    : RecommendViewController(
        {
            .loginSheetTitle = QStringLiteral("用户登录后才能进行业务推荐"),
            .progressText = QStringLiteral("请求发送中，请稍候..."),
            .successTitle = QStringLiteral("提示"),
            .successMessage = QStringLiteral("您的推荐请求发送成功！"),
            .failureTitle = QStringLiteral("提示"),
            .failureMessage = QStringLiteral("您的推荐请求发送失败！"),
        },
        parent)
    , m_mainPhoneTextField(QStringLiteral("请输入亲友网主号码"), 1, this)
    , m_subPhoneTextField(QStringLiteral("请输入亲友网子号码"), 2, this)
{
    // The main number is checked first, the sub number only after it passes.
    addNumberField({ &m_mainPhoneTextField, QStringLiteral("请输入主号码！"),
        QStringLiteral("主号码的长度应为11位！"), QStringLiteral("错误的主号码！"), WrongMainNumberTag });
    // Each field has its own alert tag, so closing the alert for a wrong sub number (tag 4) clears
    // that number and leaves the main one.
    addNumberField({ &m_subPhoneTextField, QStringLiteral("请输入子号码！"),
        QStringLiteral("子号码的长度应为11位！"), QStringLiteral("错误的子号码！"), WrongSubNumberTag });
}

RecommendLayout::Frames QinyouNetViewController::layout() const
{
    return RecommendLayout::qinyouNetFrames(viewSize(), busiDescText());
}

QString QinyouNetViewController::smsContent() const
{
    // Main number first, then sub number: both are plain strings, so the compiler would not notice
    // a swap.
    return ServiceOperations::familySmsContent(
        m_mainPhoneTextField.text(), m_subPhoneTextField.text(), busiInfo().busiCode);
}

bool QinyouNetViewController::textField(
    TextFieldState *textField, TextRange range, const QString &replacement)
{
    Q_UNUSED(textField)
    Q_UNUSED(replacement)
    return startsWithinNumber(range);
}

void QinyouNetViewController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    showResult(AnswerDecoder::decryptedReturn(responseSOAPData));
}

void QinyouNetViewController::connectionDidFailWithError(const QString &errorDescription)
{
    // The connection has logged the error's description.
    Q_UNUSED(errorDescription)
    ProgressRequest::showNetworkFailure();
}
