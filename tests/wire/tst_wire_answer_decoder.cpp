#include "AnswerDecoder.h"
#include "ClientSettings.h"
#include "DES3Util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>

#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace {

// A service answer the way the platform writes it, around the given content of <return>.
QByteArray soapAnswer(const QString &returnContent, const QString &returnTag = u"return"_s)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
            u"xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            u"<soap:Body><ns2:answerResponse xmlns:ns2=\"http://127.0.0.1:8080/intfbrisa/ws/phoneintf\"><"_s
        + returnTag + u'>' + returnContent + u"</"_s + returnTag
        + u"></ns2:answerResponse></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

QString inLines(const QString &base64, const QString &lineBreak)
{
    QString out;
    for (qsizetype at = 0; at < base64.size(); at += 76)
        out += base64.mid(at, 76) + lineBreak;
    return out;
}

// Raw bytes encrypted with the client's key, straight through OpenSSL.
QString encryptedBytes(const QByteArray &plain)
{
    const QByteArray key = ClientSettings::payloadKey();
    const QByteArray iv = ClientSettings::payloadIV();
    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    QByteArray out(plain.size() + 8, '\0');
    int produced = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, EVP_des_ede3_cbc(), nullptr,
        reinterpret_cast<const unsigned char *>(key.data()),
        reinterpret_cast<const unsigned char *>(iv.data()));
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char *>(out.data()), &produced,
        reinterpret_cast<const unsigned char *>(plain.data()), int(plain.size()));
    EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char *>(out.data()) + produced, &last);
    EVP_CIPHER_CTX_free(context);
    out.truncate(produced + last);
    return QString::fromLatin1(out.toBase64());
}

// A JSON array of `count` catalogue entries, as the catalogue download carries them.
QString catalogueJson(int count)
{
    QString json = u"["_s;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += u',';
        json
            += u"{\"parentId\":\"%1\",\"busiId\":\"%2\",\"busiName\":\"业务套餐%2\",\"busiCode\":\"B%2\","
               u"\"busiDesc\":\"每月%2元 & <更多>\",\"busiAlias\":\"YWTC\",\"busiMoney\":\"10\",\"isLeaf\":\"1\"}"_s
                   .arg(i / 100 + 3)
                   .arg(i + 1000);
    }
    return json + u']';
}

using Writer = std::function<QByteArray(const QString &base64)>;

// The ways SOAP stacks write the same Base64 text into <return>.
QList<std::pair<const char *, Writer>> writers()
{
    auto replaced = [](QString base64) {
        return base64.replace(u'+', u"&#43;"_s).replace(u'/', u"&#x2F;"_s).replace(u'=', u"&#61;"_s);
    };
    return {
        { "one line", [](const QString &b) { return soapAnswer(b); } },
        { "lines with CR LF", [](const QString &b) { return soapAnswer(inLines(b, u"\r\n"_s)); } },
        { "lines with &#13; LF", [](const QString &b) { return soapAnswer(inLines(b, u"&#13;\n"_s)); } },
        { "lines with &#xD;&#xA;", [](const QString &b) { return soapAnswer(inLines(b, u"&#xD;&#xA;"_s)); } },
        { "in CDATA", [](const QString &b) { return soapAnswer(u"<![CDATA["_s + b + u"]]>"_s); } },
        { "lines in CDATA sections",
            [](const QString &b) {
                return soapAnswer(u"<![CDATA["_s + inLines(b, u"\r\n]]><![CDATA["_s) + u"]]>"_s);
            } },
        { "characters as references", [replaced](const QString &b) { return soapAnswer(replaced(b)); } },
        { "non-ASCII envelope",
            [](const QString &b) {
                return QByteArray("\xEF\xBB\xBF")
                    + soapAnswer(b)
                          .replace("<soap:Body>", "<!-- 荐宝通平台 --><soap:Body>")
                          .replace("<return>", "<return 说明=\"业务数据\">");
            } },
    };
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class AnswerDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void decryptedReturn_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("decrypted");

        const QString longJson = u"[{\"busiName\":\"荐宝通\"}"_s + u",{\"id\":1}"_s.repeated(400) + u']';
        QTest::newRow("plain code") << soapAnswer(DES3Util::encrypt(u"0"_s))
                                    << std::optional<QString>(u"0"_s);
        QTest::newRow("JSON answer") << soapAnswer(DES3Util::encrypt(u"{\"status\":0,\"token\":\"tk\"}"_s))
                                     << std::optional<QString>(u"{\"status\":0,\"token\":\"tk\"}"_s);
        QTest::newRow("lines of 76 with CRLF") << soapAnswer(inLines(DES3Util::encrypt(longJson), u"\r\n"_s))
                                               << std::optional<QString>(longJson);
        QTest::newRow("lines of 76 with spaces")
            << soapAnswer(inLines(DES3Util::encrypt(longJson), u"  "_s)) << std::optional<QString>(longJson);
        QTest::newRow("indented envelope")
            << QByteArray("<soap:Envelope>\n  <soap:Body>\n    <ns2:r>\n      <return>")
                + DES3Util::encrypt(u"0"_s).toUtf8()
                + "</return>\n    </ns2:r>\n  </soap:Body>\n</soap:Envelope>\n"
            << std::optional<QString>(u"0"_s);
        QTest::newRow("prefixed return")
            << soapAnswer(DES3Util::encrypt(u"0"_s), u"ns2:return"_s) << std::optional<QString>(QString());
        QTest::newRow("no return element") << QByteArray(
            "<soap:Envelope><soap:Body><soap:Fault><faultstring>boom</faultstring></soap:Fault>"
            "</soap:Body></soap:Envelope>") << std::optional<QString>(QString());
        QTest::newRow("empty return") << soapAnswer(QString()) << std::optional<QString>(QString());
        QTest::newRow("empty body") << QByteArray() << std::optional<QString>(QString());
        QTest::newRow("HTML error page")
            << QByteArray("<html><body>502 Bad Gateway</body></html>") << std::optional<QString>(QString());
        QTest::newRow("body not UTF-8")
            << soapAnswer(DES3Util::encrypt(u"0"_s)).replace("soap:Body>", "soap:Body>\xff")
            << std::optional<QString>(QString());
        // All character data of the document belongs to the entry: other text breaks the Base64.
        QTest::newRow("text outside return") << QByteArray("<a><note>说明</note><return>")
                + DES3Util::encrypt(u"0"_s).toUtf8()
                + "</return></a>" << std::optional<QString>(QString());
        QTest::newRow("plaintext not UTF-8")
            << soapAnswer(encryptedBytes("ok\xff\xfe")) << std::optional<QString>();
        QTest::newRow("plaintext through OpenSSL")
            << soapAnswer(encryptedBytes("荐宝通")) << std::optional<QString>(u"荐宝通"_s);
        QTest::newRow("return not Base64") << soapAnswer(u"0"_s) << std::optional<QString>(QString());
    }
    void decryptedReturn()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, decrypted);
        QCOMPARE(AnswerDecoder::decryptedReturn(body), decrypted);
    }

    // Every way a writer may put the answer into <return>, at the sizes answers come in, reads
    // back exactly.
    void writersFormsReadExactly_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QString>("base64");
        QTest::addColumn<QString>("plain");
        const QList<std::pair<const char *, QString>> answers = {
            { "login answer",
                u"{\"status\":\"0\",\"token\":\"AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_+/\"}"_s },
            { "answer of 40 KB", catalogueJson(180) },
            { "catalogue of 20,000 entries", catalogueJson(20'000) },
        };
        for (const auto &[size, plain] : answers) {
            const QString base64 = DES3Util::encrypt(plain);
            for (const auto &[form, write] : writers())
                QTest::addRow("%s, %s", size, form) << write << base64 << plain;
        }
    }
    void writersFormsReadExactly()
    {
        QFETCH(Writer, write);
        QFETCH(QString, base64);
        QFETCH(QString, plain);
        const QByteArray body = write(base64);
        QCOMPARE(AnswerDecoder::decryptedReturn(body), std::optional<QString>(plain));
    }

    void decodedJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QJsonValue>>("json");
        QTest::newRow("object") << soapAnswer(DES3Util::encrypt(u"{\"status\":\"0\"}"_s))
                                << std::optional<QJsonValue>(QJsonObject { { u"status"_s, u"0"_s } });
        QTest::newRow("array") << soapAnswer(DES3Util::encrypt(u"[1,2]"_s))
                               << std::optional<QJsonValue>(QJsonArray { 1, 2 });
        QTest::newRow("bare code") << soapAnswer(DES3Util::encrypt(u"0"_s)) << std::optional<QJsonValue>();
        QTest::newRow("no answer") << QByteArray() << std::optional<QJsonValue>();
    }
    void decodedJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QJsonValue>, json);
        QCOMPARE(AnswerDecoder::decodedJson(body), json);
    }
};

QTEST_GUILESS_MAIN(AnswerDecoderTest)
#include "tst_wire_answer_decoder.moc"
