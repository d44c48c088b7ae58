/*
 * Holds a field's text and keyboard focus, and turns the finished text a view reports into a range
 * and replacement the filter can judge. edit works out the change with changeBetween, then
 * replaceCharacters checks the range, asks the filter and stores the result through setText.
 * setText signals only on a real change, which stops a view and this state from echoing each
 * other.
 */
#include "TextFieldState.h"

#include <algorithm>

TextFieldState::TextFieldState(const QString &placeholder, int tag, QObject *parent)
    : QObject(parent)
    , m_placeholder(placeholder)
    , m_tag(tag)
{ }

void TextFieldState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void TextFieldState::becomeFirstResponder()
{
    if (m_firstResponder)
        return;
    m_firstResponder = true;
    emit firstResponderChanged();
}

void TextFieldState::resignFirstResponder()
{
    if (!m_firstResponder)
        return;
    m_firstResponder = false;
    emit firstResponderChanged();
}

bool TextFieldState::replaceCharacters(TextRange range, const QString &replacement)
{
    if (range.location < 0 || range.length < 0 || range.location + range.length > m_text.size())
        return false;
    if (m_filter && !m_filter(this, range, replacement))
        return false;
    // Works on a copy, because replace edits in place and setText must still see the old text to
    // notice a change.
    setText(QString(m_text).replace(range.location, range.length, replacement));
    return true;
}

bool TextFieldState::edit(const QString &editedText, int cursorPosition)
{
    if (editedText == m_text)
        return true;
    const auto [range, replacement] = changeBetween(m_text, editedText, cursorPosition);
    const bool accepted = replaceCharacters(range, replacement);
    if (!accepted) {
        // The view has already changed its own text; have it show ours again.
        emit textChanged();
    }
    return accepted;
}

std::pair<TextRange, QString> TextFieldState::changeBetween(
    const QString &before, const QString &after, int cursorPosition)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    const auto commonPrefix = [&](qsizetype limit) {
        qsizetype n = 0;
        while (n < limit && before.at(n) == after.at(n))
            ++n;
        return n;
    };
    const auto commonSuffix = [&](qsizetype limit) {
        qsizetype n = 0;
        while (n < limit && before.at(before.size() - 1 - n) == after.at(after.size() - 1 - n))
            ++n;
        return n;
    };
    // The cursor counts only when the text after it also ends the old text; otherwise it is
    // treated as unknown.
    const bool cursorKnown = cursorPosition >= 0 && cursorPosition <= after.size()
        && after.size() - cursorPosition <= before.size()
        && before.endsWith(QStringView(after).mid(cursorPosition));
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    if (cursorKnown) {
        // What follows the cursor is untouched; the edit ends there.
        suffix = after.size() - cursorPosition;
        // The limit keeps the prefix from overlapping the suffix. For "aa" becoming "aaa" with the
        // cursor at 1, the suffix is 2 and the prefix 0, so "a" goes in at 0; with no cursor it
        // would go in at 2.
        prefix = commonPrefix(shorter - suffix);
    } else {
        // Most edits happen at the end: take the longest common start first.
        prefix = commonPrefix(shorter);
        suffix = commonSuffix(shorter - prefix);
    }
    const TextRange range { int(prefix), int(before.size() - prefix - suffix) };
    return { range, after.mid(prefix, after.size() - prefix - suffix) };
}
