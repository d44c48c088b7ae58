/*
 * Shows the agent's details as labelled rows. viewDidLoad sends the query and then sets up the
 * labels and the table; connectionDidFinishLoading replaces nulls, logs the answer, and either
 * fills in the values or shows an alert that there are none.
 */
#include "UserInfoController.h"

#include "AccountLog.h"
#include "AlertView.h"
#include "AnswerDecoder.h"
#include "AnswerText.h"
#include "KeyChainUtil.h"
#include "NavigationController.h"
#include "ServiceOperations.h"

UserInfoController::UserInfoController(QObject *parent)
    : AccountDetailsController(parent)
{ }

QStringList UserInfoController::labels()
{
    return { QStringLiteral("手机号码"), QStringLiteral("姓名"), QStringLiteral("状态"),
        QStringLiteral("类型"), QStringLiteral("归属地区"), QStringLiteral("归属县市"),
        QStringLiteral("归属营业厅"), QStringLiteral("注册时间") };
}

// One entry fewer than labels(), whose first row is the phone number and does not come from the
// answer. Key i therefore fills row i + 1: "opName" at 0 goes to row 1, "regTime" at 6 to row 7.
QStringList UserInfoController::resultKeys()
{
    return { QStringLiteral("opName"), QStringLiteral("opStatus"), QStringLiteral("opType"),
        QStringLiteral("cityName"), QStringLiteral("countyName"), QStringLiteral("channelName"),
        QStringLiteral("regTime") };
}

void UserInfoController::viewDidLoad()
{
    // The request goes out first; the labels and the table follow.
    const QString phone = KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE).value_or(QString());
    const QString token = KeyChainUtil::load(KeyChainUtil::KEY_TOKEN).value_or(QString());
    // Only the phone number is put into the logged parameters; the token is left out.
    qCDebug(lcAccountScreens, "paramDic==%s",
        qUtf8Printable(AnswerText::logText(QJsonObject { { QStringLiteral("opPhone"), phone } })));
    startRequest(ServiceOperations::queryUserInfo(phone, token));
    fillRows(labels());
    createTableView();
}

void UserInfoController::connectionDidFinishLoading(const QByteArray &responseSOAPData)
{
    const std::optional<QJsonValue> parsed = AnswerDecoder::decodedJson(responseSOAPData);
    // A null value reads as an empty text.
    const std::optional<QJsonValue> answer
        = parsed ? std::optional(AnswerText::withNullsAsEmptyTexts(*parsed)) : std::nullopt;
    // The pointer from qUtf8Printable lives only until the end of the full statement, so the text
    // has to be made inside the logging call.
    qCDebug(lcAccountScreens, "returnDic==%s",
        answer && answer->isObject() ? qUtf8Printable(AnswerText::logText(answer->toObject())) : "(null)");

    if (!ServiceOperations::hasMembers(answer)) {
        auto *alert = new AlertView(
            QStringLiteral("提示"), QString::fromUtf8(noDetailsMessage), QStringLiteral("确定"), {});
        alert->show();
        return;
    }
    const QJsonObject details = answer->toObject();
    // Row 0 is read from the store again when the answer arrives. With the seven keys it makes
    // eight values, one per label.
    QStringList values { KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE).value_or(QString()) };
    for (const QString &key : resultKeys())
        values.append(AnswerText::displayText(details.value(key)));
    setValues(values);
}
