/*
 * Offers a message text in a sheet with send and cancel buttons and, on send, hands it to the
 * desktop's handler for sms links. A button click reaches buttonClicked, which builds the link
 * from the current body, opens it and emits one didFinishWithResult. canSendText stands apart from
 * that path and asks xdg-mime whether such a handler is registered.
 */
#include "app/toolkit/MessageComposer.h"

#include "app/toolkit/ToolkitLog.h"
#include "app/toolkit/UrlOpener.h"

#include <QProcess>

namespace {

constexpr int handlerQueryTimeoutMs = 5000;

} // namespace

MessageComposer::MessageComposer(QObject *parent)
    : ActionSheet(QString(), QStringLiteral("取消"), QString(), { QStringLiteral("发送") }, parent)
{
    setContent(QUrl(QStringLiteral("MessageComposerBody.qml")), this);
    connect(this, &ModalPanel::clickedButtonAtIndex, this, &MessageComposer::buttonClicked);
}

bool MessageComposer::canSendText()
{
    // Blocks the calling thread: up to 5000 ms for the start and as long again for the answer.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/sms") });
    if (!query.waitForStarted(handlerQueryTimeoutMs)) {
        qCWarning(lcToolkit, "canSendText: xdg-mime is not available");
        return false;
    }
    if (!query.waitForFinished(handlerQueryTimeoutMs)) {
        query.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // child still runs.
        query.waitForFinished();
        qCWarning(lcToolkit, "canSendText: xdg-mime did not answer");
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    const QString handler = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // Empty output with exit code 0 still means no handler, so the exit code alone does not
    // decide.
    return handler.endsWith(QLatin1String(".desktop"));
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
    // Escaping keeps the body in one query field: "a&b" becomes "a%26b", and fromEncoded leaves
    // that escape as it is.
    return QUrl::fromEncoded("sms:?body=" + QUrl::toPercentEncoding(body));
}

void MessageComposer::buttonClicked(int buttonIndex)
{
    if (buttonIndex != SendButton) {
        emit didFinishWithResult(MessageComposeResult::Cancelled);
        return;
    }
    const bool handedOver = UrlOpener::openURL(messageUrl(m_body));
    // Sent means that the link was opened, not that the message has left the device.
    emit didFinishWithResult(handedOver ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}
