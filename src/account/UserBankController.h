#pragma once

#include "AccountDetailsController.h"

// The bank account registered for the agent's commission: four values of the answer.
class UserBankController : public AccountDetailsController
{
    Q_OBJECT
    Q_CLASSINFO("view", "account/UserBankView.qml")

public:
    explicit UserBankController(QObject *parent = nullptr);

    AlertView *bankInfoAlert() const { return progressAlert(); }

    void connectionDidFinishLoading(const QByteArray &responseSOAPData) override;

    static QStringList labels();
    static QStringList resultKeys();
    // How to register an account by SMS, naming the registration number.
    static QString noAccountMessage();

protected:
    void viewDidLoad() override;
};
