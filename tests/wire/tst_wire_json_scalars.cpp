// The one reader of numbers and texts in the service's JSON values: both integer rules and the
// text rule on the same values, as they come out of an answer; and the strict rule of counts.
#include "JsonScalars.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <climits>

using namespace Qt::StringLiterals;
using OptionalInt = std::optional<std::int32_t>;
using OptionalText = std::optional<QString>;

class TestJsonScalars : public QObject
{
    Q_OBJECT

private slots:
    void everyRuleOnTheSameValues_data();
    void everyRuleOnTheSameValues();
    void countsAreWholeNumbersOnly_data();
    void countsAreWholeNumbersOnly();
};

namespace {

QJsonValue memberOf(const QByteArray &json)
{
    const QByteArray document = json.isEmpty() ? "{}"_ba : "{\"v\":" + json + "}";
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(document, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("test data is no JSON: %s", document.constData());
    return object.value(u"v"_s);
}

} // namespace

void TestJsonScalars::everyRuleOnTheSameValues_data()
{
    // The member "v" of {"v": <json>}; an empty json leaves the member out.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<OptionalInt>("digitsFirst");
    QTest::addColumn<OptionalInt>("zeroWhenNone");
    QTest::addColumn<OptionalText>("text");
    const OptionalInt none;
    const OptionalText noText;

    QTest::newRow("number") << "12"_ba << OptionalInt(12) << OptionalInt(12) << OptionalText("12");
    QTest::newRow("digits") << "\"12\""_ba << OptionalInt(12) << OptionalInt(12) << OptionalText("12");
    QTest::newRow("digits then letters")
        << "\"12abc\""_ba << OptionalInt(12) << OptionalInt(12) << OptionalText("12abc");
    QTest::newRow("space before digits") << "\" 12\""_ba << none << OptionalInt(12) << OptionalText(" 12");
    QTest::newRow("line break and tab before digits")
        << "\"\\n\\t7\""_ba << none << OptionalInt(7) << OptionalText("\n\t7");
    QTest::newRow("space after digits")
        << "\"12 \""_ba << OptionalInt(12) << OptionalInt(12) << OptionalText("12 ");
    QTest::newRow("minus") << "\"-3\""_ba << OptionalInt(-3) << OptionalInt(-3) << OptionalText("-3");
    QTest::newRow("plus") << "\"+7x\""_ba << OptionalInt(7) << OptionalInt(7) << OptionalText("+7x");
    QTest::newRow("space between sign and digits")
        << "\"- 3\""_ba << none << OptionalInt(0) << OptionalText("- 3");
    QTest::newRow("sign alone") << "\"-\""_ba << none << OptionalInt(0) << OptionalText("-");
    QTest::newRow("negative number") << "-3"_ba << OptionalInt(-3) << OptionalInt(-3) << OptionalText("-3");
    QTest::newRow("no digits") << "\"abc\""_ba << none << OptionalInt(0) << OptionalText("abc");
    QTest::newRow("empty text") << "\"\""_ba << none << OptionalInt(0) << OptionalText("");
    QTest::newRow("full-width digits") << "\"１２\""_ba << none << OptionalInt(0) << OptionalText("１２");
    QTest::newRow("fraction") << "2.9"_ba << OptionalInt(2) << OptionalInt(2) << OptionalText("2.9");
    QTest::newRow("negative fraction")
        << "-2.5"_ba << OptionalInt(-2) << OptionalInt(-2) << OptionalText("-2.5");
    QTest::newRow("fraction below one")
        << "0.5"_ba << OptionalInt(0) << OptionalInt(0) << OptionalText("0.5");
    QTest::newRow("whole number written with a point")
        << "10.0"_ba << OptionalInt(10) << OptionalInt(10) << OptionalText("10");
    QTest::newRow("fraction in a text")
        << "\"2.9\""_ba << OptionalInt(2) << OptionalInt(2) << OptionalText("2.9");
    QTest::newRow("exponent") << "1e3"_ba << OptionalInt(1000) << OptionalInt(1000) << OptionalText("1000");
    QTest::newRow("small exponent") << "1e-7"_ba << OptionalInt(0) << OptionalInt(0) << OptionalText("1e-07");
    QTest::newRow("huge number") << "1e20"_ba << OptionalInt(INT_MAX) << OptionalInt(INT_MAX)
                                 << OptionalText("1e+20");
    QTest::newRow("huge negative number")
        << "-3000000000"_ba << OptionalInt(INT_MIN) << OptionalInt(INT_MIN) << OptionalText("-3000000000");
    QTest::newRow("long integer kept exactly") << "6227001234567890123"_ba << OptionalInt(INT_MAX)
                                               << OptionalInt(INT_MAX) << OptionalText("6227001234567890123");
    QTest::newRow("largest int") << "\"2147483647\""_ba << OptionalInt(INT_MAX) << OptionalInt(INT_MAX)
                                 << OptionalText("2147483647");
    QTest::newRow("one past the largest int")
        << "\"2147483648\""_ba << OptionalInt(INT_MAX) << OptionalInt(INT_MAX) << OptionalText("2147483648");
    QTest::newRow("smallest int") << "\"-2147483648\""_ba << OptionalInt(INT_MIN) << OptionalInt(INT_MIN)
                                  << OptionalText("-2147483648");
    QTest::newRow("huge text") << "\"99999999999999999999999\""_ba << OptionalInt(INT_MAX)
                               << OptionalInt(INT_MAX) << OptionalText("99999999999999999999999");
    QTest::newRow("huge negative text") << "\"-99999999999999999999999\""_ba << OptionalInt(INT_MIN)
                                        << OptionalInt(INT_MIN) << OptionalText("-99999999999999999999999");
    QTest::newRow("null") << "null"_ba << none << none << OptionalText("");
    QTest::newRow("absent") << ""_ba << none << OptionalInt(0) << OptionalText("");
    QTest::newRow("boolean") << "true"_ba << none << none << noText;
    QTest::newRow("object") << "{\"v\":1}"_ba << none << none << noText;
    QTest::newRow("array") << "[1]"_ba << none << none << noText;
}

void TestJsonScalars::everyRuleOnTheSameValues()
{
    QFETCH(QByteArray, json);
    QFETCH(OptionalInt, digitsFirst);
    QFETCH(OptionalInt, zeroWhenNone);
    QFETCH(OptionalText, text);
    const QByteArray document = json.isEmpty() ? "{}"_ba : "{\"v\":" + json + "}";
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(document, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonValue value = object.value(u"v"_s);
    QCOMPARE(JsonScalars::integerOf(value, JsonScalars::IntegerText::DigitsFirst), digitsFirst);
    QCOMPARE(JsonScalars::integerOf(value, JsonScalars::IntegerText::ZeroWhenNone), zeroWhenNone);
    QCOMPARE(JsonScalars::textOf(value), text);
}

void TestJsonScalars::countsAreWholeNumbersOnly_data()
{
    QTest::addColumn<QByteArray>("json"); // as above
    QTest::addColumn<std::optional<std::int64_t>>("count");
    const std::optional<std::int64_t> none;

    QTest::newRow("number") << "12"_ba << std::optional<std::int64_t>(12);
    QTest::newRow("zero") << "0"_ba << std::optional<std::int64_t>(0);
    QTest::newRow("whole number written with a fraction") << "7.0"_ba << std::optional<std::int64_t>(7);
    QTest::newRow("digits") << "\"12\""_ba << std::optional<std::int64_t>(12);
    QTest::newRow("leading zeros") << "\"0007\""_ba << std::optional<std::int64_t>(7);
    QTest::newRow("largest exact number")
        << "9007199254740991"_ba << std::optional<std::int64_t>(9007199254740991);
    QTest::newRow("largest as digits")
        << "\"9007199254740991\""_ba << std::optional<std::int64_t>(9007199254740991);
    QTest::newRow("one past the largest") << "9007199254740992"_ba << none;
    QTest::newRow("digits past the largest") << "\"9007199254740992\""_ba << none;
    QTest::newRow("far too many digits") << "\"" + QByteArray(400, '9') + "\"" << none;
    QTest::newRow("huge number") << "1e300"_ba << none;
    QTest::newRow("negative") << "-1"_ba << none;
    QTest::newRow("negative digits") << "\"-1\""_ba << none;
    QTest::newRow("plus sign") << "\"+7\""_ba << none;
    QTest::newRow("fraction") << "2.5"_ba << none;
    QTest::newRow("fraction as text") << "\"2.5\""_ba << none;
    QTest::newRow("digits then letters") << "\"12abc\""_ba << none;
    QTest::newRow("space around digits") << "\" 12\""_ba << none;
    QTest::newRow("full-width digits") << "\"１２\""_ba << none;
    QTest::newRow("empty text") << "\"\""_ba << none;
    QTest::newRow("null") << "null"_ba << none;
    QTest::newRow("absent") << ""_ba << none;
    QTest::newRow("boolean") << "true"_ba << none;
    QTest::newRow("array") << "[1]"_ba << none;
}

void TestJsonScalars::countsAreWholeNumbersOnly()
{
    QFETCH(QByteArray, json);
    QTEST(JsonScalars::countOf(memberOf(json)), "count");
}

QTEST_GUILESS_MAIN(TestJsonScalars)
#include "tst_wire_json_scalars.moc"
