#include "Base64Codec.h"
#include "ClientSettings.h"
#include "DES3Util.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Vectors made with: printf '%s' TEXT | openssl enc -des-ede3-cbc -K <hex key> -iv <hex iv> -base64 -A
const QByteArray vectorKey = "test-vector-key-24-bytes";
const QByteArray vectorIV = "tv-iv-08";

// The decoding rules as the table below states them, written plainly: white space anywhere is
// skipped, and what is left is whole quanta of the alphabet, the last of which may end in "=" or "==".
std::optional<QByteArray> decodedByTheRules(const QString &text)
{
    static const QRegularExpression whiteSpace(u"[ \t\n\r\v\f]"_s);
    static const QRegularExpression quanta(
        u"\\A(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?\\z"_s);
    const QString digits = QString(text).remove(whiteSpace);
    if (!quanta.match(digits).hasMatch())
        return std::nullopt;
    return QByteArray::fromBase64(digits.toLatin1());
}
} // namespace

class CipherTest : public QObject
{
    Q_OBJECT

private slots:
    void knownAnswers_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("base64");
        QTest::newRow("empty is one padding block") << QString() << u"fUjk7Ckzpyo="_s;
        QTest::newRow("phone number") << u"13800138000"_s << u"jKp+fV7N4PBvPbU7GVSX/Q=="_s;
        QTest::newRow("whole block gets a padding block") << u"12345678"_s << u"mStqcucZ7i9C/qxc0bJFJw=="_s;
        QTest::newRow("non-ASCII") << u"荐宝通 answer"_s << u"zgnBhfQugSi5vp0nmJJ2YuKWBzwfpGBH"_s;
    }
    void knownAnswers()
    {
        QFETCH(QString, plain);
        QFETCH(QString, base64);
        QCOMPARE(DES3Util::encrypt(plain, vectorKey, vectorIV), base64);
        QCOMPARE(DES3Util::decrypt(base64, vectorKey, vectorIV), std::optional<QString>(plain));
    }

    void settingsFormsUseTheSettingsKey_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("password with symbols") << u"p@ss \"w\\rd\" 密码"_s;
        QTest::newRow("emoji and control") << u"😀\u0001\n"_s;
        QTest::newRow("long") << QString(5000, u'码');
    }
    void settingsFormsUseTheSettingsKey()
    {
        QFETCH(QString, plain);
        const QString base64 = DES3Util::encrypt(plain);
        QCOMPARE(base64, DES3Util::encrypt(plain, ClientSettings::payloadKey(), ClientSettings::payloadIV()));
        QCOMPARE(base64.size() % 4, 0);
        QVERIFY(!base64.contains(u'\n'));
        QCOMPARE(DES3Util::decrypt(base64), std::optional<QString>(plain));
    }

    void emptyTextEncryptsToTwelveCharacters()
    {
        const QString base64 = DES3Util::encrypt(QString());
        QCOMPARE(base64.size(), 12);
        QCOMPARE(DES3Util::decrypt(base64), std::optional<QString>(QString()));
    }

    // Failures decrypt to the empty text, never to an absent one.
    void undecryptableGivesEmptyText_data()
    {
        QTest::addColumn<std::optional<QString>>("input");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(u""_s);
        QTest::newRow("only white space") << std::optional<QString>(u" \r\n\t"_s);
        QTest::newRow("not Base64") << std::optional<QString>(u"hello world!"_s);
        QTest::newRow("URL-safe alphabet") << std::optional<QString>(u"jKp-fV7N4PBvPbU7GVSX_Q=="_s);
        QTest::newRow("missing padding") << std::optional<QString>(u"fUjk7Ckzpyo"_s);
        QTest::newRow("extra padding") << std::optional<QString>(u"fUjk7Ckzpyo=="_s);
        QTest::newRow("padding inside") << std::optional<QString>(u"fUjk7C==kzpyo="_s);
        QTest::newRow("text after padding") << std::optional<QString>(u"fUjk7Ckzpyo=AAAA"_s);
        QTest::newRow("non-ASCII letter") << std::optional<QString>(u"fUjk7Ckzpyo=é"_s);
        QTest::newRow("non-breaking space") << std::optional<QString>(u"fUjk7C\u00A0kzpyo="_s);
        QTest::newRow("not whole blocks") << std::optional<QString>(u"AAECAwQ="_s);
        QTest::newRow("wrong padding") << std::optional<QString>(u"mStqcucZ7i8="_s);
    }
    void undecryptableGivesEmptyText()
    {
        QFETCH(std::optional<QString>, input);
        QCOMPARE(DES3Util::decrypt(input, vectorKey, vectorIV), std::optional<QString>(QString()));
    }

    void whiteSpaceInsideBase64IsSkipped_data()
    {
        QTest::addColumn<QString>("base64");
        QTest::newRow("line breaks") << u"jKp+fV7N\r\n4PBvPbU7\r\nGVSX/Q==\r\n"_s;
        QTest::newRow("spaces and tabs") << u" jKp+ fV7N4PBv\tPbU7GVSX/Q= ="_s;
        QTest::newRow("vertical tab and form feed") << u"jKp+fV7N4PBv\vPbU7GVSX\f/Q=="_s;
    }
    void whiteSpaceInsideBase64IsSkipped()
    {
        QFETCH(QString, base64);
        QCOMPARE(DES3Util::decrypt(base64, vectorKey, vectorIV), std::optional<QString>(u"13800138000"_s));
    }

    void plaintextThatIsNotUtf8IsAbsent()
    {
        // The bytes FF FE, encrypted with the vector key.
        QCOMPARE(DES3Util::decrypt(u"VOgppFJ+a5A="_s, vectorKey, vectorIV), std::optional<QString>());
    }

    void wrongKeyOrIVSizeFailsSafely_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("iv");
        QTest::newRow("short key") << QByteArray("0123456789abcdef") << vectorIV;
        QTest::newRow("long key") << (vectorKey + "x") << vectorIV;
        QTest::newRow("short IV") << vectorKey << QByteArray("1234");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void wrongKeyOrIVSizeFailsSafely()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, iv);
        QCOMPARE(DES3Util::encrypt(u"x"_s, key, iv), QString());
        QCOMPARE(DES3Util::decrypt(u"fUjk7Ckzpyo="_s, key, iv), std::optional<QString>(QString()));
    }

    void base64Decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QTest::newRow("empty") << QString() << std::optional<QByteArray>(QByteArray());
        QTest::newRow("one byte") << u"QQ=="_s << std::optional<QByteArray>("A");
        QTest::newRow("two bytes") << u"QUI="_s << std::optional<QByteArray>("AB");
        QTest::newRow("three bytes") << u"QUJD"_s << std::optional<QByteArray>("ABC");
        QTest::newRow("all alphabet ends") << u"+/+/"_s << std::optional<QByteArray>("\xfb\xff\xbf");
        QTest::newRow("white space between padding") << u"QQ=\n="_s << std::optional<QByteArray>("A");
        QTest::newRow("lone padding") << u"===="_s << std::optional<QByteArray>();
        QTest::newRow("one digit then padding") << u"Q==="_s << std::optional<QByteArray>();
        QTest::newRow("partial quantum") << u"QUJDR"_s << std::optional<QByteArray>();
        QTest::newRow("NUL character") << u"QU\0JD"_s << std::optional<QByteArray>();
        QTest::newRow("padding left out") << u"QUJDQQ"_s << std::optional<QByteArray>();
        QTest::newRow("digits after the padding") << u"QQ==QUJD"_s << std::optional<QByteArray>();
        QTest::newRow("padding inside a quantum") << u"Q=Q="_s << std::optional<QByteArray>();
        QTest::newRow("URL-safe alphabet") << u"-_-_"_s << std::optional<QByteArray>();
        QTest::newRow("non-ASCII letter") << u"QUJ\u00C4"_s << std::optional<QByteArray>();
        QTest::newRow("line breaks and tabs")
            << u"QU\r\nJD\tQQ\v==\f "_s << std::optional<QByteArray>("ABCA");
    }
    void base64Decoding()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QByteArray>, bytes);
        QCOMPARE(Base64Codec::decode(text), bytes);
    }

    // Random texts near the edges of the rules (the alphabet, "=", white space, a few strangers),
    // and Base64 of random bytes broken by white space or one changed character.
    void base64DecodingFollowsTheRules()
    {
        const QString characters = u"QUJw09+/==  \n\t-_\u00E9"_s + QChar(0);
        QRandomGenerator random(20270104);
        for (int round = 0; round < 4000; ++round) {
            QString text;
            if (round % 2 == 0) {
                const int length = random.bounded(10);
                for (int i = 0; i < length; ++i)
                    text += characters.at(random.bounded(int(characters.size())));
            } else {
                QByteArray bytes(random.bounded(12), Qt::Uninitialized);
                for (char &byte : bytes)
                    byte = static_cast<char>(random.bounded(256));
                text = Base64Codec::encode(bytes);
                const int at = random.bounded(int(text.size()) + 1);
                if (random.bounded(2) == 0)
                    text.insert(at, random.bounded(2) == 0 ? u"\r\n"_s : u" "_s);
                else if (at < text.size())
                    text[at] = characters.at(random.bounded(int(characters.size())));
            }
            QVERIFY2(Base64Codec::decode(text) == decodedByTheRules(text),
                qPrintable(text.toUtf8().toPercentEncoding()));
        }
    }

    void base64RoundTripsEveryByte()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(static_cast<char>(i));
        for (qsizetype length = 0; length <= all.size(); length += 37) {
            const QByteArray bytes = all.left(length);
            QCOMPARE(Base64Codec::encode(bytes), QString::fromLatin1(bytes.toBase64()));
            QCOMPARE(Base64Codec::decode(Base64Codec::encode(bytes)), std::optional<QByteArray>(bytes));
        }
    }
};

QTEST_GUILESS_MAIN(CipherTest)
#include "tst_wire_cipher.moc"
