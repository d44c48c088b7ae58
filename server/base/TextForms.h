#pragma once

#include <QStringView>

// The fixed text forms of the interface, checked character by character (request workers
// share these, so they hold no state).
namespace TextForms {

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool isAsciiDigits(QStringView text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// 11 digits starting with 1.
inline bool isMobileNumber(QStringView text)
{
    return isAsciiDigits(text, 11) && text.front() == u'1';
}

// ASCII letters, digits and "_", at least one.
inline bool isBusinessCode(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c) && !(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z') && c != u'_')
            return false;
    }
    return true;
}

// yyyyMM with a month from 01 to 12.
inline bool isMonth(QStringView text)
{
    if (!isAsciiDigits(text, 6))
        return false;
    const int month = text.mid(4).toInt();
    return month >= 1 && month <= 12;
}

} // namespace TextForms
