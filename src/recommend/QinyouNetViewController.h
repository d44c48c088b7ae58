#pragma once

#include "app/toolkit/AlertView.h"
#include "app/toolkit/ViewController.h"
#include "catalogue/BusiInfo.h"
#include "recommend/TextFieldState.h"

#include <QPointer>
#include <QSizeF>
#include <QVariantMap>

class ActionSheet;
class SoapConnection;

// Recommends a family-network business: a main and a sub number, the business's name and
// description, and "推荐", which checks the login and both numbers and sends mockUpSMS with
// the kind of family network.
class QinyouNetViewController : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(TextFieldState *mainPhoneTextField READ mainPhoneTextField CONSTANT)
    Q_PROPERTY(TextFieldState *subPhoneTextField READ subPhoneTextField CONSTANT)
    // The texts of the two read-only text views.
    Q_PROPERTY(QString busiNameTextview READ busiNameText NOTIFY busiInfoChanged)
    Q_PROPERTY(QString busiDescTextView READ busiDescText NOTIFY busiInfoChanged)
    // The size of the screen's view (W, H); the view reports it.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY layoutChanged)
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY layoutChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize NOTIFY layoutChanged)

public:
    // Alert tags.
    enum Tag { SuccessTag = 1, FailureTag = 2, WrongMainNumberTag = 3, WrongSubNumberTag = 4 };

    explicit QinyouNetViewController(QObject *parent = nullptr);

    QUrl viewSource() const override { return QUrl(QStringLiteral("recommend/QinyouNetView.qml")); }

    const BusiInfo &busiInfo() const { return m_busiInfo; }
    void setBusiInfo(const BusiInfo &busiInfo);

    TextFieldState *mainPhoneTextField() { return &m_mainPhoneTextField; }
    TextFieldState *subPhoneTextField() { return &m_subPhoneTextField; }
    QString busiNameText() const { return m_busiInfo.busiName; }
    // The description as it comes, empty too.
    QString busiDescText() const { return m_busiInfo.busiDesc; }

    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QVariantMap frames() const;
    QSizeF contentSize() const;

    // The change callback of both number fields: an edit is taken only when it starts within
    // the first eleven characters.
    bool textField(TextFieldState *textField, TextRange range, const QString &replacement);
    // A tap on the background: both number fields give up the keyboard.
    Q_INVOKABLE void buttonpressed();
    // "推荐".
    Q_INVOKABLE void submitButtonPressed();
    void actionSheet(ActionSheet *actionSheet, int buttonIndex);
    void alertView(AlertView *alertView, int buttonIndex);

    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);

    SoapConnection *connection() const { return m_connection; }
    AlertView *qinyouNetAlertHUD() const { return m_qinyouNetAlertHUD; }

signals:
    void busiInfoChanged();
    void layoutChanged();

protected:
    void viewDidLoad() override;

private:
    // The first failing check of one number shows its message; true when the number passes.
    bool checkNumber(const QString &number, const QString &emptyMessage, const QString &lengthMessage,
        const QString &wrongMessage, int wrongTag);
    void dismissProgress();

    BusiInfo m_busiInfo;
    TextFieldState m_mainPhoneTextField;
    TextFieldState m_subPhoneTextField;
    QSizeF m_viewSize;
    SoapConnection *m_connection;
    QPointer<AlertView> m_qinyouNetAlertHUD;
};
