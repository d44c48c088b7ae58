#include "PlaceHoldetForTextView.h"

#include "Theme.h"

#include <algorithm>

PlaceHoldetForTextView::PlaceHoldetForTextView(const QRectF &frame, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
{
    _initialize();
    m_returnKeyType = ReturnKeyType::Done;
}

void PlaceHoldetForTextView::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void PlaceHoldetForTextView::_initialize()
{
    connect(this, &PlaceHoldetForTextView::textDidChange, this, &PlaceHoldetForTextView::_textChanged);
    m_placeholderColor = Theme::placeholderColor();
    _shouldDrawPlaceholder = false;
}

void PlaceHoldetForTextView::_textChanged()
{
    _updateShouldDrawPlaceholder();
}

void PlaceHoldetForTextView::_updateShouldDrawPlaceholder()
{
    const bool previous = _shouldDrawPlaceholder;
    _shouldDrawPlaceholder = !m_placeholder.isNull() && m_placeholderColor.isValid() && m_text.isEmpty();
    if (_shouldDrawPlaceholder != previous)
        emit needsDisplay();
}

void PlaceHoldetForTextView::setText(const QString &text)
{
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    _updateShouldDrawPlaceholder();
}

void PlaceHoldetForTextView::setPlaceholder(const QString &placeholder)
{
    // Null and empty strings compare equal in Qt, but the placeholder rule tests isNull(), so a
    // change between the two must not be skipped.
    if (placeholder == m_placeholder && placeholder.isNull() == m_placeholder.isNull())
        return;
    m_placeholder = placeholder;
    emit placeholderChanged();
    _updateShouldDrawPlaceholder();
}

void PlaceHoldetForTextView::setPlaceholderColor(const QColor &color)
{
    if (color == m_placeholderColor)
        return;
    m_placeholderColor = color;
    emit placeholderColorChanged();
}

void PlaceHoldetForTextView::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit fontChanged();
}

void PlaceHoldetForTextView::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    emit backgroundColorChanged();
}

void PlaceHoldetForTextView::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
}

void PlaceHoldetForTextView::becomeFirstResponder()
{
    if (m_firstResponder)
        return;
    m_firstResponder = true;
    emit firstResponderChanged();
}

void PlaceHoldetForTextView::resignFirstResponder()
{
    if (!m_firstResponder)
        return;
    m_firstResponder = false;
    emit firstResponderChanged();
}

bool PlaceHoldetForTextView::shouldChangeText(int location, int length, const QString &replacementText)
{
    return !m_delegate || m_delegate(this, location, length, replacementText);
}

bool PlaceHoldetForTextView::replaceCharacters(int location, int length, const QString &replacementText)
{
    // A range outside the text is refused before the delegate hears of it.
    if (location < 0 || length < 0 || location + length > m_text.size())
        return false;
    if (!shouldChangeText(location, length, replacementText))
        return false;
    applyUserText(QString(m_text).replace(location, length, replacementText));
    return true;
}

bool PlaceHoldetForTextView::edit(const QString &editedText, int cursorPosition)
{
    if (editedText == m_text)
        return true;
    // The edit is what lies between the common start and the common end of both texts; a
    // known cursor marks where the inserted characters end.
    const qsizetype before = m_text.size();
    const qsizetype after = editedText.size();
    qsizetype prefix = 0;
    // The cursor settles repeated letters: deleting the first of "aaa" leaves "aa" with cursor 0,
    // giving location 0 and length 1; with -1 the prefix would run to 2 and report location 2.
    const qsizetype prefixLimit = cursorPosition >= 0
        ? std::min<qsizetype>(cursorPosition, std::min(before, after))
        : std::min(before, after);
    while (prefix < prefixLimit && m_text.at(prefix) == editedText.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // Leaves out the prefix so the two ends cannot overlap: "aa" to "aaa" with no cursor has
    // prefix 2 and limit 0, which gives an insertion of "a" at 2 and not a negative length.
    const qsizetype suffixLimit = std::min(before, after) - prefix;
    while (suffix < suffixLimit && m_text.at(before - 1 - suffix) == editedText.at(after - 1 - suffix))
        ++suffix;
    // From "abcd" to "abXd" the prefix is 2 and the suffix 1, so the delegate is asked about
    // location 2, length 1 and "X".
    const QString replacement = editedText.mid(prefix, after - prefix - suffix);
    if (!shouldChangeText(int(prefix), int(before - prefix - suffix), replacement)) {
        // The view shows the refused edit: have it show the kept text again.
        emit textChanged();
        return false;
    }
    applyUserText(editedText);
    return true;
}

void PlaceHoldetForTextView::applyUserText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit textDidChange();
}
