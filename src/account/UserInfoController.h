#pragma once

#include "AccountDetailsController.h"

// The agent's personal details: the stored phone number and seven values of the answer.
class UserInfoController : public AccountDetailsController
{
    Q_OBJECT
    Q_CLASSINFO("view", "account/UserInfoView.qml")

public:
    explicit UserInfoController(QObject *parent = nullptr);

    AlertView *userInfoAlert() const { return progressAlert(); }

    void connectionDidFinishLoading(const QByteArray &responseSOAPData) override;

    static QStringList labels();
    // The answer's members shown in rows 1 to 7.
    static QStringList resultKeys();
    static constexpr const char *noDetailsMessage = "对不起，没有你的详细信息！";

protected:
    void viewDidLoad() override;
};
