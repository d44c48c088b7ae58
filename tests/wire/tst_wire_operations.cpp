#include "ClientSettings.h"
#include "ServiceOperations.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <climits>

using namespace Qt::StringLiterals;

class OperationsTest : public QObject
{
    Q_OBJECT

private slots:
    void parameters_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<SoapParams>("params");
        const QString phone = u"13800138000"_s;
        QTest::newRow("login") << ServiceOperations::login(phone, u"pw"_s) << u"login"_s
                               << SoapParams { { u"opPhone"_s, phone }, { u"loginPwd"_s, u"pw"_s } };
        QTest::newRow("queryUserInfo")
            << ServiceOperations::queryUserInfo(phone, u"tok"_s) << u"queryUserInfo"_s
            << SoapParams { { u"opPhone"_s, phone }, { u"token"_s, u"tok"_s } };
        QTest::newRow("queryBankInfo")
            << ServiceOperations::queryBankInfo(phone, u"tok"_s) << u"queryBankInfo"_s
            << SoapParams { { u"opPhone"_s, phone }, { u"token"_s, u"tok"_s } };
        QTest::newRow("queryRecommendRecords")
            << ServiceOperations::queryRecommendRecords(phone, u"201201"_s, u"201212"_s, u"tok"_s)
            << u"queryRecommendRecords"_s
            << SoapParams { { u"opPhone"_s, phone }, { u"startMonth"_s, u"201201"_s },
                   { u"endMonth"_s, u"201212"_s }, { u"token"_s, u"tok"_s } };
        QTest::newRow("mockUpSMS") << ServiceOperations::mockUpSMS(phone, u"OPIOS_13900139000#KTYW"_s)
                                   << u"mockUpSMS"_s
                                   << SoapParams { { u"opPhone"_s, phone },
                                          { u"smsPort"_s, ClientSettings::smsServiceNumber() },
                                          { u"smsContent"_s, u"OPIOS_13900139000#KTYW"_s } };
        QTest::newRow("saveSuggestInfo")
            << ServiceOperations::saveSuggestInfo(phone, u"建议"_s, u"好"_s) << u"saveSuggestInfo"_s
            << SoapParams { { u"suggestInfo"_s,
                   u"{\"opPhone\":\"13800138000\",\"suggestType\":\"建议\",\"suggestContent\":\"好\"}"_s } };
        QTest::newRow("queryVersionInfo")
            << ServiceOperations::queryVersionInfo(u"1.0.0"_s, u"201210261800"_s) << u"queryVersionInfo"_s
            << SoapParams { { u"clientVersion"_s, u"1.0.0"_s }, { u"dataVersion"_s, u"201210261800"_s },
                   { u"appName"_s, u"brisa-iPhone"_s } };
        QTest::newRow("queryBusiInfo") << ServiceOperations::queryBusiInfo() << u"queryBusiInfo"_s
                                       << SoapParams { { u"versionTag"_s, u"Public"_s } };
        QTest::newRow("queryBusiHotInfo") << ServiceOperations::queryBusiHotInfo() << u"queryBusiHotInfo"_s
                                          << SoapParams { { u"versionTag"_s, u"Public"_s } };
    }
    void parameters()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QString, method);
        QFETCH(SoapParams, params);
        QCOMPARE(call.method, method);
        QCOMPARE(call.params, params);
    }

    void smsContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("business") << ServiceOperations::businessSmsContent(u"13900139000"_s, u"KTYW01"_s)
                                  << u"OPIOS_13900139000#KTYW01"_s;
        QTest::newRow("family QNQYW code")
            << ServiceOperations::familySmsContent(u"13900139000"_s, u"13700137000"_s, u"QNQYW_58"_s)
            << u"OPIOS_13900139000#13700137000#2"_s;
        QTest::newRow("family exactly QNQYW") << ServiceOperations::familySmsContent(u"13900139000"_s,
            u"13700137000"_s, u"QNQYW"_s) << u"OPIOS_13900139000#13700137000#2"_s;
        QTest::newRow("family other code") << ServiceOperations::familySmsContent(u"13900139000"_s,
            u"13700137000"_s, u"JTW01"_s) << u"OPIOS_13900139000#13700137000#1"_s;
        QTest::newRow("family code containing QNQYW later") << ServiceOperations::familySmsContent(
            u"13900139000"_s, u"13700137000"_s, u"XQNQYW"_s) << u"OPIOS_13900139000#13700137000#1"_s;
        QTest::newRow("family lower-case code") << ServiceOperations::familySmsContent(u"13900139000"_s,
            u"13700137000"_s, u"qnqyw1"_s) << u"OPIOS_13900139000#13700137000#1"_s;
        QTest::newRow("family empty code") << ServiceOperations::familySmsContent(u"13900139000"_s,
            u"13700137000"_s, QString()) << u"OPIOS_13900139000#13700137000#1"_s;
    }
    void smsContent()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        QCOMPARE(content, expected);
    }

    void suggestInfo_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no phone stored")
            << QString() << u"其他"_s << u"很好用"_s
            << u"{\"opPhone\":\"\",\"suggestType\":\"其他\",\"suggestContent\":\"很好用\"}"_s;
        QTest::newRow("quote and backslash")
            << u"13800138000"_s << u"a\"b"_s << u"C:\\dir \"x\""_s
            << u"{\"opPhone\":\"13800138000\",\"suggestType\":\"a\\\"b\",\"suggestContent\":\"C:\\\\dir \\\"x\\\"\"}"_s;
        QTest::newRow("line breaks and tabs")
            << u"1"_s << u"t"_s << u"one\ntwo\r\n\tend"_s
            << u"{\"opPhone\":\"1\",\"suggestType\":\"t\",\"suggestContent\":\"one\\ntwo\\r\\n\\tend\"}"_s;
        QTest::newRow("other control characters")
            << u"1"_s << u"t"_s << u"\u0001\b\f\u001f\u007f"_s
            << u"{\"opPhone\":\"1\",\"suggestType\":\"t\",\"suggestContent\":\"\\u0001\\b\\f\\u001f\u007f\"}"_s;
        QTest::newRow("slash and emoji unescaped")
            << u"1"_s << u"t"_s << u"a/b😀"_s
            << u"{\"opPhone\":\"1\",\"suggestType\":\"t\",\"suggestContent\":\"a/b😀\"}"_s;
        QTest::newRow("braces and keys inside text")
            << u"1"_s << u"t"_s << u"\",\"opPhone\":\"x\"}"_s
            << u"{\"opPhone\":\"1\",\"suggestType\":\"t\",\"suggestContent\":\"\\\",\\\"opPhone\\\":\\\"x\\\"}\"}"_s;
    }
    void suggestInfo()
    {
        QFETCH(QString, phone);
        QFETCH(QString, type);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        const QString info = ServiceOperations::suggestInfo(phone, type, content);
        QCOMPARE(info, expected);

        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(info.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject object = parsed.object();
        QCOMPARE(object.size(), 3);
        QCOMPARE(object.value(u"opPhone"_s).toString(), phone);
        QCOMPARE(object.value(u"suggestType"_s).toString(), type);
        QCOMPARE(object.value(u"suggestContent"_s).toString(), content);
    }

    void suggestInfoReplacesUnpairedSurrogates()
    {
        const QString content = u"a"_s + QChar(0xD83D) + u"b"_s;
        QCOMPARE(ServiceOperations::suggestInfo(u"1"_s, u"t"_s, content),
            u"{\"opPhone\":\"1\",\"suggestType\":\"t\",\"suggestContent\":\"a\uFFFDb\"}"_s);
    }

    void status_data()
    {
        QTest::addColumn<QString>("decrypted");
        QTest::addColumn<std::optional<int>>("status");
        QTest::newRow("number 0") << u"{\"status\":0,\"token\":\"t\"}"_s << std::optional<int>(0);
        QTest::newRow("text 0") << u"{\"status\":\"0\",\"token\":\"t\"}"_s << std::optional<int>(0);
        QTest::newRow("number 1") << u"{\"status\":1}"_s << std::optional<int>(1);
        QTest::newRow("leading digits of a text") << u"{\"status\":\"12abc\"}"_s << std::optional<int>(12);
        QTest::newRow("negative text") << u"{\"status\":\"-1\"}"_s << std::optional<int>(-1);
        QTest::newRow("negative number") << u"{\"status\":-3}"_s << std::optional<int>(-3);
        QTest::newRow("fraction keeps integer part") << u"{\"status\":2.9}"_s << std::optional<int>(2);
        QTest::newRow("fraction below one") << u"{\"status\":0.5}"_s << std::optional<int>(0);
        QTest::newRow("huge number clamps") << u"{\"status\":1e20}"_s << std::optional<int>(INT_MAX);
        QTest::newRow("huge text clamps")
            << u"{\"status\":\"99999999999999999999\"}"_s << std::optional<int>(INT_MAX);
        QTest::newRow("text without digits") << u"{\"status\":\"abc\"}"_s << std::optional<int>();
        QTest::newRow("empty text") << u"{\"status\":\"\"}"_s << std::optional<int>();
        QTest::newRow("space before digits") << u"{\"status\":\" 0\"}"_s << std::optional<int>();
        QTest::newRow("boolean") << u"{\"status\":false}"_s << std::optional<int>();
        QTest::newRow("null") << u"{\"status\":null}"_s << std::optional<int>();
        QTest::newRow("missing") << u"{\"token\":\"t\"}"_s << std::optional<int>();
    }
    void status()
    {
        QFETCH(QString, decrypted);
        QFETCH(std::optional<int>, status);
        const std::optional<QJsonObject> answer = ServiceOperations::objectOf(decrypted);
        QVERIFY(answer);
        QCOMPARE(ServiceOperations::statusOf(answer->value(u"status"_s)), status);
        QCOMPARE(ServiceOperations::loginResult(decrypted).accepted, status == 0);
        QCOMPARE(ServiceOperations::versionStatus(decrypted), status.value_or(0));
    }

    void login_data()
    {
        QTest::addColumn<std::optional<QString>>("decrypted");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<std::optional<QString>>("storedToken"); // what the credential store keeps
        QTest::newRow("accepted") << std::optional<QString>(u"{\"status\":\"0\",\"token\":\"abc\"}"_s) << true
                                  << std::optional<QString>(u"abc"_s);
        QTest::newRow("accepted without token")
            << std::optional<QString>(u"{\"status\":0}"_s) << true << std::optional<QString>();
        QTest::newRow("accepted with a null token")
            << std::optional<QString>(u"{\"status\":0,\"token\":null}"_s) << true << std::optional<QString>();
        QTest::newRow("accepted with a number token") << std::optional<QString>(
            u"{\"status\":0,\"token\":42}"_s) << true << std::optional<QString>(u"42"_s);
        QTest::newRow("rejected keeps no token")
            << std::optional<QString>(u"{\"status\":1,\"token\":\"abc\"}"_s) << false
            << std::optional<QString>();
        QTest::newRow("array") << std::optional<QString>(u"[{\"status\":0}]"_s) << false
                               << std::optional<QString>();
        QTest::newRow("not JSON") << std::optional<QString>(u"0"_s) << false << std::optional<QString>();
        QTest::newRow("undecryptable")
            << std::optional<QString>(QString()) << false << std::optional<QString>();
        QTest::newRow("not UTF-8") << std::optional<QString>() << false << std::optional<QString>();
    }
    void login()
    {
        QFETCH(std::optional<QString>, decrypted);
        QFETCH(bool, accepted);
        QFETCH(std::optional<QString>, storedToken);
        const ServiceOperations::LoginResult result = ServiceOperations::loginResult(decrypted);
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.storedToken(), storedToken);
        QCOMPARE(result.token, storedToken.value_or(QString()));
    }

    void plainAnswers_data()
    {
        QTest::addColumn<std::optional<QString>>("decrypted");
        QTest::addColumn<bool>("success");
        QTest::newRow("0") << std::optional<QString>(u"0"_s) << true;
        QTest::newRow("0 and space") << std::optional<QString>(u"0 "_s) << false;
        QTest::newRow("space and 0") << std::optional<QString>(u" 0"_s) << false;
        QTest::newRow("00") << std::optional<QString>(u"00"_s) << false;
        QTest::newRow("0 and line break") << std::optional<QString>(u"0\n"_s) << false;
        QTest::newRow("1") << std::optional<QString>(u"1"_s) << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        QTest::newRow("absent") << std::optional<QString>() << false;
    }
    void plainAnswers()
    {
        QFETCH(std::optional<QString>, decrypted);
        QFETCH(bool, success);
        QCOMPARE(ServiceOperations::isPlainSuccess(decrypted), success);
    }

    void records_data()
    {
        QTest::addColumn<std::optional<QString>>("decrypted");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("rows"); // -1: no usable array
        QTest::newRow("compact empty array") << std::optional<QString>(u"[]"_s) << true << 0;
        QTest::newRow("spaced empty array") << std::optional<QString>(u"[ ]"_s) << false << 0;
        QTest::newRow("two months") << std::optional<QString>(
            u"[{\"months\":\"201201\",\"totalRecommend\":3},{\"months\":\"201202\",\"totalRecommend\":\"4\"}]"_s)
                                    << false << 2;
        QTest::newRow("undecryptable") << std::optional<QString>(QString()) << false << -1;
        QTest::newRow("object") << std::optional<QString>(u"{\"a\":1}"_s) << false << -1;
        QTest::newRow("absent") << std::optional<QString>() << false << -1;
    }
    void records()
    {
        QFETCH(std::optional<QString>, decrypted);
        QFETCH(bool, empty);
        QFETCH(int, rows);
        QCOMPARE(ServiceOperations::recordsAreEmpty(decrypted), empty);
        const std::optional<QJsonArray> array = ServiceOperations::arrayOf(decrypted);
        QCOMPARE(array ? int(array->size()) : -1, rows);
    }

    void members_data()
    {
        QTest::addColumn<std::optional<QString>>("decrypted");
        QTest::addColumn<bool>("hasMembers");
        QTest::newRow("details") << std::optional<QString>(u"{\"opName\":\"张三\",\"regTime\":null}"_s)
                                 << true;
        QTest::newRow("empty object") << std::optional<QString>(u"{}"_s) << false;
        QTest::newRow("array") << std::optional<QString>(u"[{\"opName\":\"x\"}]"_s) << false;
        QTest::newRow("not JSON") << std::optional<QString>(u"error"_s) << false;
        QTest::newRow("absent") << std::optional<QString>() << false;
    }
    void members()
    {
        QFETCH(std::optional<QString>, decrypted);
        QFETCH(bool, hasMembers);
        QCOMPARE(ServiceOperations::hasMembers(ServiceOperations::jsonOf(decrypted)), hasMembers);
    }

    void versionStatusOfOtherAnswers_data()
    {
        QTest::addColumn<std::optional<QString>>("decrypted");
        QTest::addColumn<int>("status");
        QTest::newRow("newer catalogue")
            << std::optional<QString>(u"{\"status\":2,\"phoneUpdateCfg\":{\"versionCode\":\"2\"}}"_s) << 2;
        QTest::newRow("service error as text") << std::optional<QString>(u"{\"status\":\"7\"}"_s) << 7;
        QTest::newRow("array") << std::optional<QString>(u"[{\"status\":2}]"_s) << 0;
        QTest::newRow("not JSON") << std::optional<QString>(u"2"_s) << 0;
        QTest::newRow("undecryptable") << std::optional<QString>(QString()) << 0;
        QTest::newRow("absent") << std::optional<QString>() << 0;
    }
    void versionStatusOfOtherAnswers()
    {
        QFETCH(std::optional<QString>, decrypted);
        QFETCH(int, status);
        QCOMPARE(ServiceOperations::versionStatus(decrypted), status);
    }
};

QTEST_GUILESS_MAIN(OperationsTest)
#include "tst_wire_operations.moc"
