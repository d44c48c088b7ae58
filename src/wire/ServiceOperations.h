#pragma once

#include "ServiceAnswers.h"
#include "WebServiceUtil.h"

#include <QString>

// One remote call: the operation's element name and its parameters in the order they are sent.
struct ServiceCall
{
    QString method;
    SoapParams params;
};

// The parameters of the service's operations. Values are plain; the envelope encrypts them.
namespace ServiceOperations {

ServiceCall login(const QString &opPhone, const QString &loginPwd);
ServiceCall queryUserInfo(const QString &opPhone, const QString &token);
ServiceCall queryBankInfo(const QString &opPhone, const QString &token);
ServiceCall queryRecommendRecords(
    const QString &opPhone, const QString &startMonth, const QString &endMonth, const QString &token);

// smsPort is the platform's SMS access number from the client settings.
ServiceCall mockUpSMS(const QString &opPhone, const QString &smsContent);
// "OPIOS_<customer>#<busiCode>"
QString businessSmsContent(const QString &customerNumber, const QString &busiCode);
// "OPIOS_<main>#<sub>#2" for codes beginning with "QNQYW", "...#1" otherwise.
QString familySmsContent(const QString &mainNumber, const QString &subNumber, const QString &busiCode);

// opPhone is empty when no phone is stored.
ServiceCall saveSuggestInfo(
    const QString &opPhone, const QString &suggestType, const QString &suggestContent);
// The suggestInfo value: {"opPhone":"…","suggestType":"…","suggestContent":"…"}, no white space.
QString suggestInfo(const QString &opPhone, const QString &suggestType, const QString &suggestContent);

ServiceCall queryVersionInfo(const QString &clientVersion, const QString &dataVersion);
ServiceCall queryBusiInfo();
ServiceCall queryBusiHotInfo();

inline constexpr const char *appName = "brisa-iPhone";
inline constexpr const char *publicVersionTag = "Public";

} // namespace ServiceOperations
