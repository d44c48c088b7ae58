/*
 * Builds the ServiceCall for each operation: a method name plus named plain values. All builders
 * go through call(), and the parameter lists keep the order written here, which is the order of
 * the elements in the envelope. The message texts and the suggestion JSON have their own
 * functions, which return plain strings to be passed on as parameter values.
 */
#include "ServiceOperations.h"

#include "ClientSettings.h"
#include "JsonText.h"

namespace ServiceOperations {

namespace {

using namespace Qt::StringLiterals;

// The name and the keys become XML element names unescaped, so they must stay plain ASCII names.
ServiceCall call(const char *method, SoapParams params)
{
    return ServiceCall { QString::fromLatin1(method), std::move(params) };
}

} // namespace

ServiceCall login(const QString &opPhone, const QString &loginPwd)
{
    return call("login", { { u"opPhone"_s, opPhone }, { u"loginPwd"_s, loginPwd } });
}

ServiceCall queryUserInfo(const QString &opPhone, const QString &token)
{
    return call("queryUserInfo", { { u"opPhone"_s, opPhone }, { u"token"_s, token } });
}

ServiceCall queryBankInfo(const QString &opPhone, const QString &token)
{
    return call("queryBankInfo", { { u"opPhone"_s, opPhone }, { u"token"_s, token } });
}

ServiceCall queryRecommendRecords(
    const QString &opPhone, const QString &startMonth, const QString &endMonth, const QString &token)
{
    return call("queryRecommendRecords",
        { { u"opPhone"_s, opPhone }, { u"startMonth"_s, startMonth }, { u"endMonth"_s, endMonth },
            { u"token"_s, token } });
}

// The caller supplies only the phone and the content, the latter in the form businessSmsContent or
// familySmsContent gives; the port comes from the settings at each call.
ServiceCall mockUpSMS(const QString &opPhone, const QString &smsContent)
{
    return call("mockUpSMS",
        { { u"opPhone"_s, opPhone }, { u"smsPort"_s, ClientSettings::smsServiceNumber() },
            { u"smsContent"_s, smsContent } });
}

// Customer "100" with code "A1" gives "OPIOS_100#A1". The parts are joined as they are, so a '#'
// inside one would shift the fields.
QString businessSmsContent(const QString &customerNumber, const QString &busiCode)
{
    return u"OPIOS_"_s + customerNumber + u'#' + busiCode;
}

QString familySmsContent(const QString &mainNumber, const QString &subNumber, const QString &busiCode)
{
    // Only this digit goes into the text, not the code itself: main "100", sub "200" and code
    // "QNQYW5" give "OPIOS_100#200#2". The prefix test is case-sensitive.
    const QChar kind = busiCode.startsWith(u"QNQYW"_s) ? u'2' : u'1';
    return u"OPIOS_"_s + mainNumber + u'#' + subNumber + u'#' + kind;
}

QString suggestInfo(const QString &opPhone, const QString &suggestType, const QString &suggestContent)
{
    // Written by hand to fix the member order; QJsonObject sorts its keys and would put
    // suggestContent before suggestType. Each value has to pass through escaped(), or a quote in
    // the user's text would end the string early.
    return u"{\"opPhone\":\""_s + JsonText::escaped(opPhone) + u"\",\"suggestType\":\""_s
        + JsonText::escaped(suggestType) + u"\",\"suggestContent\":\""_s + JsonText::escaped(suggestContent)
        + u"\"}"_s;
}

// The whole JSON text travels as the single parameter suggestInfo.
ServiceCall saveSuggestInfo(const QString &opPhone, const QString &suggestType, const QString &suggestContent)
{
    return call(
        "saveSuggestInfo", { { u"suggestInfo"_s, suggestInfo(opPhone, suggestType, suggestContent) } });
}

ServiceCall queryVersionInfo(const QString &clientVersion, const QString &dataVersion)
{
    return call("queryVersionInfo",
        { { u"clientVersion"_s, clientVersion }, { u"dataVersion"_s, dataVersion },
            { u"appName"_s, QString::fromLatin1(appName) } });
}

ServiceCall queryBusiInfo()
{
    return call("queryBusiInfo", { { u"versionTag"_s, QString::fromLatin1(publicVersionTag) } });
}

ServiceCall queryBusiHotInfo()
{
    return call("queryBusiHotInfo", { { u"versionTag"_s, QString::fromLatin1(publicVersionTag) } });
}

} // namespace ServiceOperations
