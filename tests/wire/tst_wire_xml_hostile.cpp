// Answers forged to make the response reader slow: each is read, or refused as unreadable (no
// entries, the screens' failure path), in time that grows linearly with its size.
#include "AnswerDecoder.h"
#include "DES3Util.h"
#include "XMLAnalyticUtil.h"
#include "support/GrowthCheck.h"
#include "support/HostileXml.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace HostileXml;

namespace {

using Build = GrowthCheck::Build<QString>;

const QString token = u"QUJDREVGR0hJSktM"_s;

} // namespace

class XmlHostileTest : public QObject
{
    Q_OBJECT

private slots:
    void readAtTheLimits_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("64 attributes") << answer(attributes(64), token);
        QTest::newRow("text just too short for the shortcut") << answer({}, QString(4095, u'A'));
        QTest::newRow("64 namespace declarations in scope")
            << answer(namespaceDeclarations(62), token); // and the two of the elements around
        QTest::newRow("declarations of closed elements leave the scope")
            << answer({}, token, repeated(u"<h"_s + namespaceDeclarations(40) + u"/>"_s, 3));
        QTest::newRow("attribute-like text in comments, CDATA and values")
            << answer(u" x=\""_s + repeated(u"a=", 100) + u'"', token,
                   u"<!--"_s + attributes(100) + u"--><h><![CDATA[<a"_s + attributes(100) + u">]]></h>"_s);
        QTest::newRow("markup within the tokenizer's share of a long answer")
            << answer({}, base64Lines(2'000'000), repeated(u"<h a=\"1\">x</h>", 600));
        // Text is linear for the tokenizer and skips it in long runs, however it is written.
        QTest::newRow("references") << answer({}, repeated(u"&amp;", 30'000));
        QTest::newRow("text that is not plain") << answer({}, repeated(u"荐宝通", 30'000));
        QTest::newRow("error page of a gateway") << u"<html><head><title>502</title></head><body>"_s
                + repeated(u"<p>Bad Gateway</p>", 200) + u"</body></html>"_s;
    }
    void readAtTheLimits()
    {
        QFETCH(QString, xml);
        XMLAnalyticUtil reader;
        QVERIFY(!reader.parserXML(xml).isEmpty());
    }

    void refusedAsUnreadable_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("65 attributes") << answer(attributes(65), token);
        QTest::newRow("40,000 attributes on return") << answer(attributes(40'000), token);
        QTest::newRow("too many attributes after the return element")
            << answer({}, token).replace(u"</soap:Body>"_s, u"<x"_s + attributes(65) + u"/></soap:Body>"_s);
        QTest::newRow("65 namespace declarations in scope") << answer(namespaceDeclarations(63), token);
        QTest::newRow("declarations nested in scope")
            << answer({}, token, nestedDeclarations(70)).replace(u"<p:x/>"_s, QString());
        QTest::newRow("attribute list declarations") << u"<!DOCTYPE r [<!ATTLIST return"_s
                + repeated(u" a%1 CDATA \"x\"", 1000) + u">]>"_s + answer({}, token);
        QTest::newRow("dense markup") << answer({}, token, repeated(u"<a/>", 30'000));
        QTest::newRow("deep nesting") << answer({}, token, repeated(u"<a>", 30'000));
        QTest::newRow("markup beyond the share of a long answer")
            << answer({}, base64Lines(2'000'000), repeated(u"<h a=\"1\">x</h>", 5000));
    }
    void refusedAsUnreadable()
    {
        QFETCH(QString, xml);
        XMLAnalyticUtil reader;
        QVERIFY(reader.parserXML(xml).isEmpty());
        // The whole decoding sees an answer without text, which no operation takes for success.
        QCOMPARE(AnswerDecoder::decryptedReturn(xml.toUtf8()), QString());
    }

    // The time per character at ten times the size stays within a small factor.
    void readingGrowsLinearly_data()
    {
        GrowthCheck::addColumns<QString>();
        QTest::newRow("attributes on return")
            << Build([](qsizetype n) { return answer(attributes(n), token); }) << qsizetype(4000);
        QTest::newRow("attributes, tag unterminated")
            << Build([](qsizetype n) { return answer({}, token).left(120) + u"<x"_s + attributes(n); })
            << qsizetype(4000);
        QTest::newRow("namespace declarations nested")
            << Build([](qsizetype n) { return answer({}, token, nestedDeclarations(n)); }) << qsizetype(2000);
        QTest::newRow("attribute list declarations") << Build([](qsizetype n) {
            return u"<!DOCTYPE r [<!ATTLIST r"_s + repeated(u" a%1 CDATA \"x\"", n) + u">]>"_s
                + answer({}, token);
        }) << qsizetype(2000);
        QTest::newRow("dense markup")
            << Build([](qsizetype n) { return answer({}, token, repeated(u"<a>x</a>", n)); })
            << qsizetype(5000);
        QTest::newRow("deep nesting")
            << Build([](qsizetype n) { return answer({}, token, repeated(u"<a>", n)); }) << qsizetype(10'000);
        QTest::newRow("references") << Build([](qsizetype n) { return answer({}, repeated(u"&#65;", n)); })
                                    << qsizetype(10'000);
        QTest::newRow("markup at the tokenizer's share") << Build([](qsizetype n) {
            return answer({}, base64Lines(n * 256), repeated(u"<a/>", (n + 4000) / 4));
        }) << qsizetype(1000);
        QTest::newRow("answer in lines ending in references")
            << Build([](qsizetype n) { return answer({}, base64Lines(n).replace(u'\r', u"&#13;"_s)); })
            << qsizetype(50'000);
        QTest::newRow("CDATA sections")
            << Build([](qsizetype n) { return answer({}, repeated(u"<![CDATA[QUJD\r\n]]>", n)); })
            << qsizetype(10'000);
        QTest::newRow("non-ASCII text")
            << Build([](qsizetype n) { return answer({}, repeated(u"荐宝通", n)); }) << qsizetype(20'000);
        QTest::newRow("plain answer in lines")
            << Build([](qsizetype n) { return answer({}, base64Lines(n)); }) << qsizetype(50'000);
    }
    void readingGrowsLinearly()
    {
        GrowthCheck::verifyLinearRow<QString>([](const QString &xml) {
            XMLAnalyticUtil reader;
            reader.parserXML(xml);
        });
    }
};

QTEST_GUILESS_MAIN(XmlHostileTest)
#include "tst_wire_xml_hostile.moc"
