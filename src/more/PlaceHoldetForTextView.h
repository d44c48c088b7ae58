#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>

// A multi-line text view that draws a grey placeholder while it is empty. The view keeps the
// text, the keyboard focus and the placeholder rule; its QML draws it. The owner's change
// callback (the delegate) may refuse an edit before it is applied.
class PlaceHoldetForTextView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor NOTIFY
            placeholderColorChanged)
    // Changes only when the placeholder is to appear or go: the view redraws then.
    Q_PROPERTY(bool shouldDrawPlaceholder READ shouldDrawPlaceholder NOTIFY needsDisplay)
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QRectF placeholderRect READ placeholderRect NOTIFY frameChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(ReturnKeyType returnKeyType READ returnKeyType CONSTANT)
    Q_PROPERTY(bool firstResponder READ isFirstResponder NOTIFY firstResponderChanged)

public:
    // The input method's own values, so the view hands them on as they are.
    enum class ReturnKeyType { Default = Qt::EnterKeyDefault, Done = Qt::EnterKeyDone };
    Q_ENUM(ReturnKeyType)

    // textView:shouldChangeTextInRange:replacementText: of the owner.
    using Delegate = std::function<bool(
        PlaceHoldetForTextView *textView, int location, int length, const QString &replacementText)>;

    // The view at its frame, with the Done return key.
    explicit PlaceHoldetForTextView(const QRectF &frame, QObject *parent = nullptr);

    QString text() const { return m_text; }
    // Text set in code: no change notification, the placeholder rule still applies.
    void setText(const QString &text);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    // Stores the colour only.
    void setPlaceholderColor(const QColor &color);
    bool shouldDrawPlaceholder() const { return _shouldDrawPlaceholder; }

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    // Where the placeholder is drawn: from (8, 8), the view's own width and height.
    QRectF placeholderRect() const { return QRectF(8, 8, m_frame.width(), m_frame.height()); }

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }

    bool isFirstResponder() const { return m_firstResponder; }
    Q_INVOKABLE void becomeFirstResponder();
    Q_INVOKABLE void resignFirstResponder();

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // Asks the delegate whether the user's edit may be made.
    Q_INVOKABLE bool shouldChangeText(int location, int length, const QString &replacementText);
    // The user replaced `length` characters at `location`: applied when the delegate agrees.
    Q_INVOKABLE bool replaceCharacters(int location, int length, const QString &replacementText);
    // The view reports the text as the user's edit left it, the cursor just after the edit
    // (-1 when unknown). Afterwards text() is what the view must show.
    Q_INVOKABLE bool edit(const QString &editedText, int cursorPosition = -1);

signals:
    void frameChanged();
    void textChanged();
    // The user changed the text (the platform's text-did-change notification).
    void textDidChange();
    void placeholderChanged();
    void placeholderColorChanged();
    void needsDisplay();
    void fontChanged();
    void backgroundColorChanged();
    void cornerRadiusChanged();
    void firstResponderChanged();

private:
    void _initialize();
    void _textChanged();
    void _updateShouldDrawPlaceholder();
    void applyUserText(const QString &text);

    QRectF m_frame;
    QString m_text;
    QString m_placeholder;
    QColor m_placeholderColor;
    bool _shouldDrawPlaceholder = false;
    QFont m_font;
    QColor m_backgroundColor = Qt::white;
    qreal m_cornerRadius = 0;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    bool m_firstResponder = false;
    Delegate m_delegate;
};
