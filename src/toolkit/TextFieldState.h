#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The characters an edit replaces: `length` characters from `location` (UTF-16 positions).
struct TextRange
{
    int location = 0;
    int length = 0;
};

// The state of one text field of a screen: its text, placeholder, tag, whether it has the
// keyboard, and the screen's change filter, which may refuse an edit before it is applied
// (the screen's textField(field, range, replacement) callback).
class TextFieldState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(int tag READ tag CONSTANT)
    Q_PROPERTY(bool secureTextEntry READ isSecureTextEntry CONSTANT)
    Q_PROPERTY(bool firstResponder READ isFirstResponder NOTIFY firstResponderChanged)

public:
    using ChangeFilter
        = std::function<bool(TextFieldState *field, TextRange range, const QString &replacement)>;

    TextFieldState(const QString &placeholder, int tag, QObject *parent = nullptr);

    QString text() const { return m_text; }
    // Set by the screen itself; not filtered.
    void setText(const QString &text);
    QString placeholder() const { return m_placeholder; }
    int tag() const { return m_tag; }

    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }

    bool isFirstResponder() const { return m_firstResponder; }
    Q_INVOKABLE void becomeFirstResponder();
    Q_INVOKABLE void resignFirstResponder();

    void setChangeFilter(ChangeFilter filter) { m_filter = std::move(filter); }

    // The user replaced `range` with `replacement`: applied when the filter accepts it.
    bool replaceCharacters(TextRange range, const QString &replacement);
    // The view reports the text as the user's edit left it, with the cursor just after the
    // typed or pasted characters (-1 when unknown). The edit is applied when the filter accepts
    // it; either way text() is what the field must show afterwards.
    Q_INVOKABLE bool edit(const QString &editedText, int cursorPosition = -1);
    // The clear button: empties the field without asking the filter.
    Q_INVOKABLE void clear() { setText(QString()); }

    // The range and replacement that turn `before` into `after`, the replaced characters ending
    // at `cursorPosition` in `after` when that is known.
    static std::pair<TextRange, QString> changeBetween(
        const QString &before, const QString &after, int cursorPosition);

signals:
    void textChanged();
    void firstResponderChanged();

private:
    QString m_text;
    QString m_placeholder;
    int m_tag;
    bool m_secure = false;
    bool m_firstResponder = false;
    ChangeFilter m_filter;
};
