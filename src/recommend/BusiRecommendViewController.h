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

// Recommends one business to a customer: the customer's number, the business's name and
// description, and "推荐", which checks the login and the number and sends mockUpSMS.
class BusiRecommendViewController : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(TextFieldState *phoneTextField READ phoneTextField CONSTANT)
    // The texts of the two read-only text views.
    Q_PROPERTY(QString busiNameTextview READ busiNameText NOTIFY busiInfoChanged)
    Q_PROPERTY(QString busiDescTextView READ busiDescText NOTIFY busiInfoChanged)
    // The size of the screen's view (W, H); the view reports it.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY layoutChanged)
    Q_PROPERTY(QVariantMap frames READ frames NOTIFY layoutChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize NOTIFY layoutChanged)

public:
    // Alert tags.
    enum Tag { SuccessTag = 1, FailureTag = 2, WrongNumberTag = 3 };

    explicit BusiRecommendViewController(QObject *parent = nullptr);

    QUrl viewSource() const override { return QUrl(QStringLiteral("recommend/BusiRecommendView.qml")); }

    const BusiInfo &busiInfo() const { return m_busiInfo; }
    void setBusiInfo(const BusiInfo &busiInfo);

    TextFieldState *phoneTextField() { return &m_phoneTextField; }
    QString busiNameText() const { return m_busiInfo.busiName; }
    // The description, or "暂无业务描述。" when there is none.
    QString busiDescText() const;

    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QVariantMap frames() const;
    QSizeF contentSize() const;

    // The change callback of the text fields: the number field (tag 0) takes an edit only
    // when it starts within the first eleven characters.
    bool textField(TextFieldState *textField, TextRange range, const QString &replacement);
    // A tap on the background: the number field gives up the keyboard.
    Q_INVOKABLE void buttonpressed();
    // "推荐".
    Q_INVOKABLE void submitButtonPressed();
    void actionSheet(ActionSheet *actionSheet, int buttonIndex);
    void alertView(AlertView *alertView, int buttonIndex);

    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);

    SoapConnection *connection() const { return m_connection; }
    AlertView *recommendInfoAlert() const { return m_recommendInfoAlert; }

signals:
    void busiInfoChanged();
    void layoutChanged();

protected:
    void viewDidLoad() override;

private:
    void dismissProgress();

    BusiInfo m_busiInfo;
    TextFieldState m_phoneTextField;
    QSizeF m_viewSize;
    SoapConnection *m_connection;
    QPointer<AlertView> m_recommendInfoAlert;
};
