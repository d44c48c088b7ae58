#pragma once

#include "ActionSheet.h"

#include <QColor>
#include <QString>
#include <QUrl>

// The in-app SMS composer: a sheet that shows the message with "发送" and "取消". Sending
// hands the message to the system's SMS application as an "sms:?body=…" URL. Whoever
// presents it is told the result through didFinishWithResult() and dismisses it.
class MessageComposer : public ActionSheet
{
    Q_OBJECT
    Q_PROPERTY(QString body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QColor navigationBarTintColor READ navigationBarTintColor NOTIFY navigationBarTintColorChanged)

public:
    enum class MessageComposeResult { Cancelled, Sent, Failed };
    Q_ENUM(MessageComposeResult)
    enum Button { SendButton = 0, CancelButton = 1 };

    explicit MessageComposer(QObject *parent = nullptr);

    // Whether the system can take a text message: the answer SmsCapability keeps, which a
    // screen offering SMS refreshes in the background when it appears.
    static void refreshCanSendText();
    static bool canSendText();

    QString body() const { return m_body; }
    void setBody(const QString &body);

    QColor navigationBarTintColor() const { return m_navigationBarTintColor; }
    void setNavigationBarTintColor(const QColor &color);

    // Shows the composer over the whole window.
    void present() { showInView(); }

    // "sms:?body=" followed by the percent-encoded body.
    static QUrl messageUrl(const QString &body);

signals:
    void didFinishWithResult(MessageComposer::MessageComposeResult result);
    void bodyChanged();
    void navigationBarTintColorChanged();

private:
    void buttonClicked(int buttonIndex);

    QString m_body;
    QColor m_navigationBarTintColor;
};
