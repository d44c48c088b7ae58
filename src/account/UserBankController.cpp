/*
 * Shows the registered bank account as labelled rows. viewDidLoad puts up the labels and sends the
 * query with the stored phone number and token; connectionDidFinishLoading decodes the answer and
 * either fills in the values or explains how to register an account.
 */
#include "UserBankController.h"

#include "AlertView.h"
#include "AnswerDecoder.h"
#include "AnswerText.h"
#include "BRISAUtil.h"
#include "ClientSettings.h"
#include "KeyChainUtil.h"
#include "NavigationController.h"
#include "ServiceOperations.h"

UserBankController::UserBankController(QObject *parent)
    : AccountDetailsController(parent)
{ }

QStringList UserBankController::labels()
{
    return { QStringLiteral("开户姓名"), QStringLiteral("开户银行"), QStringLiteral("银行卡号"),
        QStringLiteral("登记时间") };
}

// Row by row the counterpart of labels(): the value under the key at index 2, "bankAccount",
// belongs to the label at index 2. Change both lists together.
QStringList UserBankController::resultKeys()
{
    return { QStringLiteral("userName"), QStringLiteral("bankName"), QStringLiteral("bankAccount"),
        QStringLiteral("regTime") };
}

QString UserBankController::noAccountMessage()
{
    return QStringLiteral("没有获取到您的银行账户信息。\n请发送'开户人姓名＃银行卡号'到")
        + ClientSettings::bankRegistrationNumber() + QStringLiteral("进行登记！");
}

void UserBankController::viewDidLoad()
{
    // The labels and the table come first; the request follows.
    fillRows(labels());
    createTableView();
    // With nothing stored, the query still goes out, carrying empty texts.
    const QString phone = KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE).value_or(QString());
    const QString token = KeyChainUtil::load(KeyChainUtil::KEY_TOKEN).value_or(QString());
    startRequest(ServiceOperations::queryBankInfo(phone, token));
}

void UserBankController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    const std::optional<QJsonValue> answer = AnswerDecoder::decodedJson(responseSOAPData);
    // Has to stay ahead of the access to the answer below, which needs a value to be there.
    if (!ServiceOperations::hasMembers(answer)) {
        BRISAUtil::showAlertDialog({}, noAccountMessage());
        return;
    }
    const QJsonObject account = answer->toObject();
    QStringList values;
    for (const QString &key : resultKeys())
        values.append(AnswerText::displayText(account.value(key)));
    setValues(values);
}
