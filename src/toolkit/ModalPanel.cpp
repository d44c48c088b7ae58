#include "ModalPanel.h"

#include "ScreenOverlays.h"

ModalPanel::ModalPanel(
    const QString &title, const QStringList &buttonTitles, int cancelButtonIndex, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_buttonTitles(buttonTitles)
    , m_cancelButtonIndex(cancelButtonIndex)
{ }

void ModalPanel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void ModalPanel::setTag(int tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    emit tagChanged();
}

bool ModalPanel::isVisible() const
{
    // A panel whose presenter is gone is no longer on any screen.
    return m_visible && m_presenter;
}

void ModalPanel::presentOnScreen()
{
    if (isVisible())
        return;
    m_presenter = ScreenOverlays::current();
    m_visible = true;
    m_presenter->present(this);
    emit visibleChanged();
}

void ModalPanel::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    Q_UNUSED(animated)
    if (!isVisible())
        return;
    m_visible = false;
    // Withdrawn first, so a handler below may show the panel again; an adopted panel is
    // only deleted later.
    m_presenter->withdraw(this);
    emit visibleChanged();
    emit didDismissWithButtonIndex(buttonIndex);
}

void ModalPanel::dismissWhenDestroyed(QObject *owner)
{
    // Queued: closing tells the overlays' listeners, and some of them may hang on the owner,
    // which is only half there while it emits destroyed().
    if (owner)
        connect(
            owner, &QObject::destroyed, this, [this] { dismissWithClickedButtonIndex(0, false); },
            Qt::QueuedConnection);
}

void ModalPanel::tapButton(int buttonIndex)
{
    if (!isVisible() || buttonIndex < 0 || buttonIndex >= numberOfButtons())
        return;
    QPointer<ModalPanel> self(this);
    emit clickedButtonAtIndex(buttonIndex);
    if (self)
        dismissWithClickedButtonIndex(buttonIndex, true);
}

void ModalPanel::setContent(const QUrl &source, QObject *controller)
{
    m_contentSource = source;
    m_contentController = controller;
    emit contentChanged();
}
