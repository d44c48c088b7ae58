/*
 * Holds the search field's state and keeps changes made by code apart from the user's. Both emit
 * the property signals, but editText() adds textDidChange. State is stored before signals go out,
 * so a handler reads the new value.
 */
#include "SearchBar.h"

SearchBar::SearchBar(QObject *parent)
    : QObject(parent)
{ }

void SearchBar::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    emit placeholderChanged();
}

void SearchBar::setShowsCancelButton(bool shows, bool animated)
{
    // The flag has no effect here; the button's state changes at once.
    Q_UNUSED(animated)
    if (shows == m_showsCancelButton)
        return;
    m_showsCancelButton = shows;
    emit showsCancelButtonChanged();
}

void SearchBar::setCancelButtonTitle(const QString &title)
{
    if (title == m_cancelButtonTitle)
        return;
    m_cancelButtonTitle = title;
    emit cancelButtonTitleChanged();
}

void SearchBar::resignFirstResponder()
{
    // A repeated call stops here, so textDidEndEditing is emitted once per editing session.
    if (!m_firstResponder)
        return;
    m_firstResponder = false;
    emit firstResponderChanged();
    emit textDidEndEditing();
}

void SearchBar::beginEditing()
{
    if (m_firstResponder)
        return;
    m_firstResponder = true;
    emit firstResponderChanged();
    emit textDidBeginEditing();
}

void SearchBar::editText(const QString &text)
{
    // A view that reports back the text setText() just stored ends here, without textDidChange.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit textDidChange(m_text);
}

void SearchBar::clickSearchButton()
{
    emit searchButtonClicked();
}

void SearchBar::clickCancelButton()
{
    // Ignored while the button is hidden.
    if (m_showsCancelButton)
        emit cancelButtonClicked();
}
