#pragma once

#include <QObject>
#include <QString>

// A search field with a cancel button beside it, as the view shows it. The view reports the
// user's doing through the Q_INVOKABLE operations; the owner of the bar hears of it through
// the signals, as its delegate.
class SearchBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool showsCancelButton READ showsCancelButton NOTIFY showsCancelButtonChanged)
    Q_PROPERTY(QString cancelButtonTitle READ cancelButtonTitle WRITE setCancelButtonTitle NOTIFY
            cancelButtonTitleChanged)
    Q_PROPERTY(bool firstResponder READ isFirstResponder NOTIFY firstResponderChanged)
    Q_PROPERTY(int height READ height CONSTANT)

public:
    explicit SearchBar(QObject *parent = nullptr);

    QString text() const { return m_text; }
    // Setting the text from code tells the delegate nothing.
    void setText(const QString &text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);

    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows, bool animated);
    QString cancelButtonTitle() const { return m_cancelButtonTitle; }
    void setCancelButtonTitle(const QString &title);

    // Whether the field has the keyboard.
    bool isFirstResponder() const { return m_firstResponder; }
    // Gives up the keyboard; the delegate hears that editing ended.
    void resignFirstResponder();

    static constexpr int barHeight = 40;
    int height() const { return barHeight; }

    // The user's doing, reported by the view.
    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void editText(const QString &text);
    Q_INVOKABLE void clickSearchButton();
    Q_INVOKABLE void clickCancelButton();

signals:
    void textDidBeginEditing();
    void textDidChange(const QString &text);
    void textDidEndEditing();
    void searchButtonClicked();
    void cancelButtonClicked();

    void textChanged();
    void placeholderChanged();
    void showsCancelButtonChanged();
    void cancelButtonTitleChanged();
    void firstResponderChanged();

private:
    QString m_text;
    QString m_placeholder;
    bool m_showsCancelButton = false;
    QString m_cancelButtonTitle = QStringLiteral("Cancel");
    bool m_firstResponder = false;
};
