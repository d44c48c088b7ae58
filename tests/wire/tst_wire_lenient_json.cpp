#include "LenientJson.h"
#include "support/GrowthCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The first element of a one-element array answer, or of the one-member object's key.
QString onlyString(const QJsonValue &value)
{
    if (value.isArray())
        return value.toArray().first().toString();
    return value.toObject().keys().first();
}

const QString fffd = QString(QChar(QChar::ReplacementCharacter));

bool wellFormed(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

bool wellFormed(const QJsonValue &value)
{
    if (value.isString())
        return wellFormed(value.toString());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return wellFormed(v); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!wellFormed(it.key()) || !wellFormed(it.value()))
                return false;
        }
    }
    return true;
}

QByteArray repeated(const QByteArray &unit, qsizetype count)
{
    return unit.repeated(count);
}

// `count` members with distinct keys.
QByteArray manyKeys(qsizetype count)
{
    QByteArray json = "{";
    for (qsizetype i = 0; i < count; ++i)
        json += (i > 0 ? ",\"k" : "\"k") + QByteArray::number(i) + "\":1";
    return json + '}';
}

using Build = GrowthCheck::Build<QByteArray>;

} // namespace

class LenientJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void repairsStrings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");

        QTest::newRow("valid non-ASCII kept") << QByteArray("[\"荐宝通😀\"]") << u"荐宝通😀"_s;
        QTest::newRow("stray byte") << QByteArray("[\"a\xff"
                                                  "b\"]")
                                    << u"a"_s + fffd + u"b"_s;
        QTest::newRow("repairs after long plain runs")
            << QByteArray("[\"abcdefghijklmnopqrstuvw\\ud800abcdefghijklmnop\xff"
                          "abcdefghijklmnopqrstuvwxyz\"]")
            << u"abcdefghijklmnopqrstuvw"_s + fffd + u"abcdefghijklmnop"_s + fffd
                + u"abcdefghijklmnopqrstuvwxyz"_s;
        QTest::newRow("lone continuation byte") << QByteArray("[\"\x80\"]") << fffd;
        QTest::newRow("truncated sequence is one replacement")
            << QByteArray("[\"a\xe4\xb8\"]") << u"a"_s + fffd;
        QTest::newRow("truncated at the very end") << QByteArray("[\"\xf0\x9f\x98") << QString();
        QTest::newRow("overlong form") << QByteArray("[\"\xc0\xaf\"]") << fffd + fffd;
        QTest::newRow("encoded surrogate") << QByteArray("[\"\xed\xa0\x80\"]") << fffd + fffd + fffd;
        QTest::newRow("beyond U+10FFFF") << QByteArray("[\"\xf4\x90\x80\x80\"]") << fffd.repeated(4);
        QTest::newRow("largest code point kept") << QByteArray("[\"\xf4\x8f\xbf\xbf\"]") << u"\U0010FFFF"_s;
        QTest::newRow("invalid byte in a key") << QByteArray("{\"k\xfe\":1}") << u"k"_s + fffd;
        QTest::newRow("lone high surrogate") << QByteArray("[\"a\\ud800b\"]") << u"a"_s + fffd + u"b"_s;
        QTest::newRow("lone low surrogate") << QByteArray("[\"\\uDC00\"]") << fffd;
        QTest::newRow("high surrogate at the end") << QByteArray("[\"x\\uD83D\"]") << u"x"_s + fffd;
        QTest::newRow("high then plain escape") << QByteArray("[\"\\ud800\\u0041\"]") << fffd + u"A"_s;
        QTest::newRow("two highs then low") << QByteArray("[\"\\ud83d\\ud83d\\ude00\"]") << fffd + u"😀"_s;
        QTest::newRow("reversed pair") << QByteArray("[\"\\ude00\\ud83d\"]") << fffd + fffd;
        QTest::newRow("valid pair kept") << QByteArray("[\"\\uD83D\\uDE00\"]") << u"😀"_s;
        QTest::newRow("escaped backslash is no escape") << QByteArray("[\"\\\\ud800\"]") << u"\\ud800"_s;
        QTest::newRow("escaped quote before escape") << QByteArray("[\"\\\"\\ud800\"]") << u"\""_s + fffd;
    }
    void repairsStrings()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const std::optional<QJsonValue> value = LenientJson::parse(json);
        if (text.isNull()) {
            QVERIFY(!value);
            return;
        }
        QVERIFY(value);
        QCOMPARE(onlyString(*value), text);
    }

    void textFormRepairsUnpairedSurrogates()
    {
        QString json = u"[\"a"_s;
        json += QChar(0xD800);
        json += u"b"_s;
        json += QChar(0xDC00);
        json += u"\\ud800😀\"]"_s;
        const std::optional<QJsonValue> value = LenientJson::parse(json);
        QVERIFY(value);
        QCOMPARE(onlyString(*value), u"a"_s + fffd + u"b"_s + fffd + fffd + u"😀"_s);
    }

    void objectsAndArrays_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("object") << QByteArray("{\"status\":\"0\",\"token\":\"t\"}")
                                << QJsonValue(
                                       QJsonObject { { u"status"_s, u"0"_s }, { u"token"_s, u"t"_s } });
        QTest::newRow("array with white space")
            << QByteArray(" [ 1 , {} ] \n") << QJsonValue(QJsonArray { 1, QJsonObject {} });
        QTest::newRow("empty object") << QByteArray("{}") << QJsonValue(QJsonObject {});
        QTest::newRow("empty array") << QByteArray("[]") << QJsonValue(QJsonArray {});
    }
    void objectsAndArrays()
    {
        QFETCH(QByteArray, json);
        QFETCH(QJsonValue, expected);
        QCOMPARE(LenientJson::parse(json), std::optional<QJsonValue>(expected));
        QCOMPARE(LenientJson::parse(QString::fromUtf8(json)), std::optional<QJsonValue>(expected));
    }

    void notAnObjectOrArray_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("0");
        QTest::newRow("string") << QByteArray("\"text\"");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("garbage after") << QByteArray("[1] x");
        QTest::newRow("unterminated") << QByteArray("{\"a\":");
        QTest::newRow("invalid byte outside strings") << QByteArray("[1,\xff]");
        QTest::newRow("escape outside strings") << QByteArray("[\\ud800]");
        QTest::newRow("NUL inside") << QByteArray("[1]\0", 4);
        QTest::newRow("very deep nesting") << QByteArray(100000, '[');
        QTest::newRow("very deep nesting, closed") << QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("very deep objects") << repeated("{\"a\":", 100000) + '1' + QByteArray(100000, '}');
    }

    // Nesting is bounded by the reader, so whatever walks a value it gives cannot run out of stack.
    void readsNestingOfRealDepth()
    {
        const std::optional<QJsonValue> value
            = LenientJson::parse(QByteArray(500, '[') + QByteArray(500, ']'));
        QVERIFY(value && value->isArray());
    }

    // The time per byte at ten times the size stays within a small factor.
    void readingGrowsLinearly_data()
    {
        GrowthCheck::addColumns<QByteArray>();
        QTest::newRow("deep nesting")
            << Build([](qsizetype n) { return QByteArray(n, '[') + QByteArray(n, ']'); })
            << qsizetype(10'000);
        QTest::newRow("nesting to the reader's depth, repeated") << Build([](qsizetype n) {
            return '[' + repeated(QByteArray(1000, '[') + QByteArray(1000, ']') + ',', n) + "1]";
        }) << qsizetype(10);
        QTest::newRow("long string") << Build([](qsizetype n) { return "[\"" + QByteArray(n, 'x') + "\"]"; })
                                     << qsizetype(20'000);
        QTest::newRow("many keys") << Build(manyKeys) << qsizetype(2000);
        QTest::newRow("one key many times")
            << Build([](qsizetype n) { return '{' + repeated("\"k\":1,", n) + "\"k\":2}"; })
            << qsizetype(4000);
        QTest::newRow("many small objects")
            << Build([](qsizetype n) { return '[' + repeated("{\"a\":[1]},", n) + "1]"; }) << qsizetype(2000);
        QTest::newRow("invalid bytes to repair")
            << Build([](qsizetype n) { return "[\"" + repeated("a\xff", n) + "\"]"; }) << qsizetype(10'000);
        QTest::newRow("unpaired surrogate escapes")
            << Build([](qsizetype n) { return "[\"" + repeated("\\ud800", n) + "\"]"; }) << qsizetype(4000);
    }
    void readingGrowsLinearly()
    {
        GrowthCheck::verifyLinearRow<QByteArray>(
            [](const QByteArray &json) {
                LenientJson::parse(json);
                LenientJson::parse(QString::fromUtf8(json));
            },
            "byte");
    }
    void notAnObjectOrArray()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(LenientJson::parse(json), std::optional<QJsonValue>());
        QCOMPARE(LenientJson::parse(QString::fromUtf8(json)), std::optional<QJsonValue>());
    }

    // Random mutations of a realistic answer: whatever comes out, the reader must not crash,
    // and any value it gives holds only well-formed text.
    void survivesMutatedInput()
    {
        const QByteArray seed = "[{\"id\":1,\"busiName\":\"荐宝通\\u00e9\\ud83d\\ude00\",\"busiCode\":"
                                "\"QNQYW\\\"\\\\\",\"isLeaf\":1}]";
        const char specials[] = { '\\', 'u', 'd', '8', '"', '\xed', '\xa0', '\xf0', '\x80', '[', '{' };
        QRandomGenerator random(20121026);
        for (int round = 0; round < 20000; ++round) {
            QByteArray json = seed;
            const int edits = 1 + random.bounded(6);
            for (int e = 0; e < edits; ++e) {
                const int at = random.bounded(int(json.size()));
                const char c = random.bounded(2) ? specials[random.bounded(int(sizeof specials))]
                                                 : static_cast<char>(random.bounded(256));
                switch (random.bounded(3)) {
                case 0:
                    json[at] = c;
                    break;
                case 1:
                    json.insert(at, c);
                    break;
                default:
                    json.remove(at, 1 + random.bounded(3));
                    break;
                }
            }
            const std::optional<QJsonValue> value = LenientJson::parse(json);
            if (value) {
                QVERIFY(value->isArray() || value->isObject());
                QVERIFY2(wellFormed(*value), json.toHex().constData());
            }
        }
    }
};

QTEST_GUILESS_MAIN(LenientJsonTest)
#include "tst_wire_lenient_json.moc"
