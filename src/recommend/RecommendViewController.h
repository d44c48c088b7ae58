#pragma once

#include "AlertView.h"
#include "BusiInfo.h"
#include "RecommendLayout.h"
#include "TextFieldState.h"
#include "ViewController.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

class ActionSheet;
class ProgressRequest;
class SoapConnection;

// What the two recommendation screens have in common: the business shown read-only, the
// layout that follows the view's size, "推荐" with its login gate and number checks, the
// request with its progress alert, and the result alerts. Each screen brings its number
// fields, its texts, its SMS text, its typing rule and its way of reporting a network failure.
class RecommendViewController : public ViewController
{
    Q_OBJECT
    // The texts of the two read-only text views.
    Q_PROPERTY(QString busiNameTextview READ busiNameText NOTIFY busiInfoChanged)
    Q_PROPERTY(QString busiDescTextView READ busiDescText NOTIFY busiInfoChanged)
    // The size of the screen's view (W, H); the view reports it.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY layoutChanged)
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY layoutChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize NOTIFY layoutChanged)

public:
    // Tags of the result alerts; the screens number their wrong-number alerts from 3.
    enum ResultTag { SuccessTag = 1, FailureTag = 2 };

    // The texts that differ between the screens.
    struct Texts
    {
        QString loginSheetTitle;
        QString progressText;
        QString successTitle;
        QString successMessage;
        QString failureTitle;
        QString failureMessage;
    };

    const BusiInfo &busiInfo() const { return m_busiInfo; }
    void setBusiInfo(const BusiInfo &busiInfo);

    QString busiNameText() const { return m_busiInfo.busiName; }
    // What the description box shows.
    virtual QString busiDescText() const { return m_busiInfo.busiDesc; }

    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QVariantMap frames() const { return layout().frames; }
    QSizeF contentSize() const { return layout().contentSize; }

    // The change callback of the number fields.
    virtual bool textField(TextFieldState *textField, TextRange range, const QString &replacement) = 0;
    // A tap on the background: every number field gives up the keyboard.
    Q_INVOKABLE void buttonpressed();
    // "推荐": nothing while a request runs; then the login check, the number checks in order
    // (the first failing one ends it), and the request.
    Q_INVOKABLE void submitButtonPressed();
    void actionSheet(ActionSheet *actionSheet, int buttonIndex);
    // Whatever the button: success closes the screen, a wrong number empties its field and
    // gives it the keyboard, the failure alert leaves everything as it is.
    void alertView(AlertView *alertView, int buttonIndex);

    virtual void connectionDidFinishLoading(const QByteArray &responseSOAPData) = 0;
    virtual void connectionDidFailWithError(const QString &errorDescription) = 0;

    SoapConnection *connection() const;

signals:
    void busiInfoChanged();
    void layoutChanged();

protected:
    // One number field and the messages of its checks: empty, not 11 characters, not
    // beginning with "1" (the last one a tagged alert).
    struct NumberField
    {
        TextFieldState *field;
        QString emptyMessage;
        QString lengthMessage;
        QString wrongMessage;
        int wrongTag;
    };

    RecommendViewController(const Texts &texts, QObject *parent);

    // No character of a number gets in after the eleventh: an edit must start at position 10
    // or earlier; how much it replaces or inserts is not looked at.
    static bool startsWithinNumber(TextRange range) { return range.location <= lastNumberPosition; }
    static constexpr int lastNumberPosition = 10;

    void viewDidLoad() override;

    // Checked in the order added; each gets the screen's change callback.
    void addNumberField(const NumberField &numberField);
    virtual RecommendLayout::Frames layout() const = 0;
    // The recommendation text sent for the numbers as typed.
    virtual QString smsContent() const = 0;

    // The success or failure alert for the decrypted answer ("0" is success).
    void showResult(const std::optional<QString> &answer);
    AlertView *progressAlert() const;

private:
    bool passes(const NumberField &numberField);
    // An alert with one "确定" button and `tag`, already shown; its answer comes to alertView().
    // The screen overlays own it.
    AlertView *showTaggedAlert(const QString &title, const QString &message, int tag);
    void offerLogin();

    Texts m_texts;
    BusiInfo m_busiInfo;
    QSizeF m_viewSize;
    QList<NumberField> m_numberFields;
    ProgressRequest *m_request;
};
