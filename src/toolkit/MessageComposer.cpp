/*
 * Shows a text in a sheet and, when the send button is tapped, passes it to UrlOpener as an "sms:"
 * URL. ModalPanel::tapButton() emits the click, buttonClicked() turns it into one
 * didFinishWithResult(), and tapButton() then closes the sheet if it is still there. Closing from
 * code reports no result.
 */
#include "MessageComposer.h"

#include "SmsCapability.h"
#include "UrlOpener.h"

MessageComposer::MessageComposer(QObject *parent)
    : ActionSheet(QString(), QStringLiteral("取消"), QString(), { QStringLiteral("发送") }, parent)
{
    setContent(QUrl(QStringLiteral("MessageComposerBody.qml")), this);
    connect(this, &ModalPanel::clickedButtonAtIndex, this, &MessageComposer::buttonClicked);
}

void MessageComposer::refreshCanSendText()
{
    SmsCapability::instance().refresh();
}

bool MessageComposer::canSendText()
{
    return SmsCapability::instance().canSendText();
}

void MessageComposer::setBody(const QString &body)
{
    if (body == m_body)
        return;
    m_body = body;
    emit bodyChanged();
}

void MessageComposer::setNavigationBarTintColor(const QColor &color)
{
    if (color == m_navigationBarTintColor)
        return;
    m_navigationBarTintColor = color;
    emit navigationBarTintColorChanged();
}

QUrl MessageComposer::messageUrl(const QString &body)
{
    // Encoding the body first keeps its "&" and "#" from being read as URL syntax: "a&b" becomes
    // "sms:?body=a%26b".
    return QUrl::fromEncoded("sms:?body=" + QUrl::toPercentEncoding(body));
}

void MessageComposer::buttonClicked(int buttonIndex)
{
    if (buttonIndex != SendButton) {
        emit didFinishWithResult(MessageComposeResult::Cancelled);
        return;
    }
    const bool handedOver = UrlOpener::openURL(messageUrl(m_body));
    // Sent means that the URL was handed over, not that a message went out.
    emit didFinishWithResult(handedOver ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}
