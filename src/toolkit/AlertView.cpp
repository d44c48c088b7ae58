#include "AlertView.h"

namespace {

QStringList alertButtons(const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
{
    // With cancel "确定" and another button "A", the list is "确定", "A" and the cancel index is 0;
    // without a cancel title "A" moves to 0 and the cancel index is -1.
    if (cancelButtonTitle.isEmpty())
        return otherButtonTitles;
    return QStringList { cancelButtonTitle } + otherButtonTitles;
}

} // namespace

AlertView::AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
    const QStringList &otherButtonTitles, QObject *parent)
    : ModalPanel(title, alertButtons(cancelButtonTitle, otherButtonTitles),
        cancelButtonTitle.isEmpty() ? -1 : 0, parent)
    , m_message(message)
{ }

void AlertView::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void AlertView::setShowsActivityIndicator(bool shows)
{
    if (shows == m_showsActivityIndicator)
        return;
    m_showsActivityIndicator = shows;
    emit showsActivityIndicatorChanged();
}

void AlertView::setKeyboardCancelButtonIndex(int buttonIndex)
{
    if (buttonIndex == m_keyboardCancelButtonIndex)
        return;
    m_keyboardCancelButtonIndex = buttonIndex;
    emit keyboardCancelButtonIndexChanged();
}

void AlertView::show()
{
    presentOnScreen();
}
