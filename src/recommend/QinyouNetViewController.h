#pragma once

#include "RecommendViewController.h"
#include "TextFieldState.h"

// Recommends a family-network business: a main and a sub number, the business's name and
// description, and "推荐", which checks the login and both numbers and sends mockUpSMS with
// the kind of family network.
class QinyouNetViewController : public RecommendViewController
{
    Q_OBJECT
    Q_CLASSINFO("view", "recommend/QinyouNetView.qml")
    Q_PROPERTY(TextFieldState *mainPhoneTextField READ mainPhoneTextField CONSTANT)
    Q_PROPERTY(TextFieldState *subPhoneTextField READ subPhoneTextField CONSTANT)

public:
    // Alert tags besides SuccessTag and FailureTag.
    enum Tag { WrongMainNumberTag = 3, WrongSubNumberTag = 4 };

    explicit QinyouNetViewController(QObject *parent = nullptr);

    TextFieldState *mainPhoneTextField() { return &m_mainPhoneTextField; }
    TextFieldState *subPhoneTextField() { return &m_subPhoneTextField; }

    // Both number fields take an edit only when it starts within the first eleven characters.
    bool textField(TextFieldState *textField, TextRange range, const QString &replacement) override;

    void connectionDidFinishLoading(const QByteArray &responseSOAPData) override;
    // An alert; both numbers stay.
    void connectionDidFailWithError(const QString &errorDescription) override;

    AlertView *qinyouNetAlertHUD() const { return progressAlert(); }

protected:
    RecommendLayout::Frames layout() const override;
    QString smsContent() const override;

private:
    TextFieldState m_mainPhoneTextField;
    TextFieldState m_subPhoneTextField;
};
