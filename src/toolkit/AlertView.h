#pragma once

#include "ModalPanel.h"

// A modal message box. Button indexes: the cancel button is 0 and the other buttons follow;
// without a cancel button the first other button is 0. Several alerts can be on screen at
// once, the newest on top. An alert without buttons closes only from code.
class AlertView : public ModalPanel
{
    Q_OBJECT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(bool showsActivityIndicator READ showsActivityIndicator WRITE setShowsActivityIndicator NOTIFY
            showsActivityIndicatorChanged)
    Q_PROPERTY(int keyboardCancelButtonIndex READ keyboardCancelButtonIndex WRITE setKeyboardCancelButtonIndex
            NOTIFY keyboardCancelButtonIndexChanged)

public:
    // An empty title, message or cancel button title means none.
    AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
        const QStringList &otherButtonTitles, QObject *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // A large spinner below the title, as on the progress alert.
    bool showsActivityIndicator() const { return m_showsActivityIndicator; }
    void setShowsActivityIndicator(bool shows);

    // The button that first has the keyboard and that Escape presses: the cancel button, unless
    // the screen names another, for an alert whose button that keeps everything as it is is
    // not its cancel button. -1 for none.
    int keyboardCancelButtonIndex() const
    {
        return m_keyboardCancelButtonIndex >= 0 ? m_keyboardCancelButtonIndex : cancelButtonIndex();
    }
    void setKeyboardCancelButtonIndex(int buttonIndex);

    void show();

signals:
    void messageChanged();
    void showsActivityIndicatorChanged();
    void keyboardCancelButtonIndexChanged();

private:
    QString m_message;
    bool m_showsActivityIndicator = false;
    int m_keyboardCancelButtonIndex = -1;
};
