#pragma once

#include "RecommendViewController.h"
#include "TextFieldState.h"

// Recommends one business to a customer: the customer's number, the business's name and
// description, and "推荐", which checks the login and the number and sends mockUpSMS.
class BusiRecommendViewController : public RecommendViewController
{
    Q_OBJECT
    Q_CLASSINFO("view", "recommend/BusiRecommendView.qml")
    Q_PROPERTY(TextFieldState *phoneTextField READ phoneTextField CONSTANT)

public:
    // Alert tags besides SuccessTag and FailureTag.
    enum Tag { WrongNumberTag = 3 };

    explicit BusiRecommendViewController(QObject *parent = nullptr);

    TextFieldState *phoneTextField() { return &m_phoneTextField; }
    // The description, or "暂无业务描述。" when there is none.
    QString busiDescText() const override;

    // The number field (tag 0) takes an edit only when it starts within the first eleven
    // characters; fields of other tags take every edit.
    bool textField(TextFieldState *textField, TextRange range, const QString &replacement) override;

    void connectionDidFinishLoading(const QByteArray &responseSOAPData) override;
    // A toast; the number stays.
    void connectionDidFailWithError(const QString &errorDescription) override;

    AlertView *recommendInfoAlert() const { return progressAlert(); }

protected:
    RecommendLayout::Frames layout() const override;
    QString smsContent() const override;

private:
    TextFieldState m_phoneTextField;
};
