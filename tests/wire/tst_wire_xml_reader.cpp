#include "XMLAnalyticUtil.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

using Entries = QHash<QString, QString>;

namespace {

struct Reading
{
    Entries entries;
    QString text;
    QString lastElement;
    bool operator==(const Reading &) const = default;
};

Reading read(const QString &xml, qsizetype plainTextRunMinimum)
{
    XMLAnalyticUtil reader;
    reader.plainTextRunMinimum = plainTextRunMinimum;
    Reading reading;
    reading.entries = reader.parserXML(xml);
    reading.text = reader.returnString;
    reading.lastElement = reader.eleName;
    return reading;
}

constexpr qsizetype everyRun = 1;
constexpr qsizetype noRun = std::numeric_limits<qsizetype>::max();

} // namespace

class XmlReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Every entry holds all character data of the document, so each row gives the one expected
    // text and the names that must have an entry.
    void entries_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");

        QTest::newRow("service answer")
            << u"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               u"<ns2:loginResponse xmlns:ns2=\"urn:x\"><return>QUJD</return></ns2:loginResponse>"
               u"</soap:Body></soap:Envelope>"_s
            << QStringList { u"return"_s } << u"QUJD"_s;
        QTest::newRow("prefixed return keeps its prefix")
            << u"<s:Body xmlns:s=\"a\" xmlns:ns=\"b\"><ns:return>QUJD</ns:return></s:Body>"_s
            << QStringList { u"ns:return"_s } << u"QUJD"_s;
        QTest::newRow("non-ASCII read whole")
            << u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><return>荐宝通😀 and more</return>"_s
            << QStringList { u"return"_s } << u"荐宝通😀 and more"_s;
        QTest::newRow("declared encoding cannot change the text")
            << u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><return>荐宝通</return>"_s
            << QStringList { u"return"_s } << u"荐宝通"_s;
        QTest::newRow("line-broken text") << u"<return>QUJD\r\nREVG\nR0hJ</return>"_s
                                          << QStringList { u"return"_s } << u"QUJD\nREVG\nR0hJ"_s;
        QTest::newRow("white space between tags counts")
            << u"<a>\n  <return>QUJD</return>\n</a>"_s << QStringList { u"a"_s, u"return"_s }
            << u"\n  QUJD\n"_s;
        QTest::newRow("text goes to the most recently started element")
            << u"<a><b>1</b>2<c/>3<return>4</return>5</a>"_s << QStringList { u"b"_s, u"c"_s, u"return"_s }
            << u"12345"_s;
        QTest::newRow("predefined and character references")
            << u"<return>a&amp;b&lt;&#x41;&#66;</return>"_s << QStringList { u"return"_s } << u"a&b<AB"_s;
        QTest::newRow("CDATA is character data")
            << u"<return>QU<![CDATA[JD]]></return>"_s << QStringList { u"return"_s } << u"QUJD"_s;
        QTest::newRow("empty element has no entry")
            << u"<a><return/><b>x</b></a>"_s << QStringList { u"b"_s } << u"x"_s;
        QTest::newRow("comments and instructions are not text")
            << u"<return>QU<!-- no --><?pi no?>JD</return>"_s << QStringList { u"return"_s } << u"QUJD"_s;
        QTest::newRow("parse error keeps what was read") << u"<a><return>QUJD</return><b>x</a><c>lost</c>"_s
                                                         << QStringList { u"return"_s, u"b"_s } << u"QUJDx"_s;
        QTest::newRow("unterminated document keeps what was read")
            << u"<a><return>QUJD</return>"_s << QStringList { u"return"_s } << u"QUJD"_s;
        QTest::newRow("HTML error page") << u"<html><body><h1>502 Bad Gateway</h1></body></html>"_s
                                         << QStringList { u"h1"_s } << u"502 Bad Gateway"_s;
        QTest::newRow("undeclared entity ends the read")
            << u"<a>x</a><return>&boom;</return>"_s << QStringList { u"a"_s } << u"x"_s;
    }
    void entries()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, names);
        QFETCH(QString, text);

        XMLAnalyticUtil reader;
        const Entries result = reader.parserXML(xml);
        QStringList keys = result.keys();
        keys.sort();
        names.sort();
        QCOMPARE(keys, names);
        for (const QString &name : std::as_const(names))
            QCOMPARE(result.value(name), text);
        QCOMPARE(reader.dataDic, result);
        QCOMPARE(reader.returnString, text);
        QCOMPARE(read(xml, everyRun), read(xml, noRun));
    }

    void noEntries_data()
    {
        QTest::addColumn<std::optional<QString>>("xml");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("not XML") << std::optional<QString>(u"QUJD"_s);
        // Entities declared by the document are never expanded.
        QTest::newRow("internal entity")
            << std::optional<QString>(u"<!DOCTYPE r [<!ENTITY x \"boom\">]><return>&x;</return>"_s);
        QTest::newRow("external entity") << std::optional<QString>(
            u"<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><return>&x;</return>"_s);
        QTest::newRow("nested entities") << std::optional<QString>(
            u"<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><return>&b;&b;</return>"_s);
    }
    void noEntries()
    {
        QFETCH(std::optional<QString>, xml);
        XMLAnalyticUtil reader;
        QVERIFY(reader.parserXML(xml).isEmpty());
    }

    // Long plain text skips the XML tokenizer; these documents probe where that could differ.
    void plainTextShortcutReadsTheSame_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("line ends") << u"<a>x\ry\r\n\nz\r</a>"_s;
        QTest::newRow("CR at the end of a run") << u"<a><b>xyz\r</b>\r\n<c>\r\r</c></a>"_s;
        QTest::newRow("markup-like text in attributes") << u"<a x='>AAA<' y=\"'>BBB\">CCC</a>"_s;
        QTest::newRow("text in comment, instruction and CDATA")
            << u"<a><!--AAA-->BBB<?pi CCC?>DDD<![CDATA[EEE]]>FFF</a>"_s;
        QTest::newRow("text around the root") << u"AAA<a>BBB</a>CCC"_s;
        QTest::newRow("white space around the root") << u"  \n<a>BBB</a>\n  "_s;
        QTest::newRow("second root") << u"<a>BBB</a><b>CCC</b>"_s;
        QTest::newRow("mismatched end tag") << u"<a><b>BBB</c>CCC</a>"_s;
        QTest::newRow("unterminated") << u"<a>BBB<b>CCC"_s;
        QTest::newRow("unterminated comment") << u"<a>BBB<!--CCC</a>DDD</a>"_s;
        QTest::newRow("less-than inside a tag") << u"<a>BBB<b <c>CCC</c></b></a>"_s;
        QTest::newRow("text after a self-closing root") << u"<a/>BBB<!--c-->"_s;
        QTest::newRow("self-closing tags") << u"<a>BBB<b/>CCC<c x='/'/>DDD</a>"_s;
        QTest::newRow("text next to references") << u"<a>BBB&amp;CCC<b>DDD</b>&#65;</a>"_s;
        QTest::newRow("marker instruction in the document") << u"<a>BBB<?brisa-plain-text?>CCC</a>"_s;
        QTest::newRow("marker text in a comment") << u"<a>BBB<!--<?brisa-plain-text?>-->CCC</a>"_s;
        QTest::newRow("document type") << u"<!DOCTYPE a><a>BBB</a>"_s;
        QTest::newRow("bracket sequence in text") << u"<a>BBB]]>CCC</a>"_s;
        QTest::newRow("control character in text") << u"<a>BBB\u0001CCC</a>"_s;
        QTest::newRow("non-ASCII next to plain text") << u"<a>BBB荐CCC<b>DDD</b></a>"_s;
        QTest::newRow("references of every kind")
            << u"<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x0043;&#0068;&#x1F600;&#128512;</a>"_s;
        QTest::newRow("referenced and written line ends")
            << u"<a>A&#13;\nB&#xD;&#xA;C\r&#10;D&#13;\r\nE\r</a>"_s;
        QTest::newRow("CDATA line ends") << u"<a>A\r<![CDATA[\nB\r\nC\r]]>\nD<![CDATA[\r]]></a>"_s;
        QTest::newRow("CDATA next to text and references")
            << u"<a><![CDATA[<b>&amp;]]>&amp;<![CDATA[]]]]><![CDATA[>]]>x<b/><![CDATA[]]></a>"_s;
        QTest::newRow("empty CDATA alone") << u"<a><![CDATA[]]><![CDATA[]]></a>"_s;
        QTest::newRow("unterminated CDATA") << u"<a>BBB<![CDATA[CCC</a>"_s;
        QTest::newRow("reference to NUL") << u"<a>B&#0;C</a>"_s;
        QTest::newRow("reference to a surrogate") << u"<a>B&#xD800;C</a>"_s;
        QTest::newRow("reference beyond Unicode") << u"<a>B&#x110000;C&#99999999999999;</a>"_s;
        QTest::newRow("upper-case hex marker") << u"<a>B&#X41;C</a>"_s;
        QTest::newRow("empty references") << u"<a>B&#;C&#x;D&;</a>"_s;
        QTest::newRow("unterminated reference") << u"<a>B&#65</a>"_s;
        QTest::newRow("undeclared entity") << u"<a>B&nbsp;C</a>"_s;
        QTest::newRow("astral characters") << u"<a>😀𠀀<![CDATA[😀]]></a>"_s;
        QTest::newRow("noncharacter") << u"<a>B\uFFFEC</a>"_s;
        QTest::newRow("C1 control") << u"<a>B\u0085C\u009F</a>"_s;
        QTest::newRow("single brackets") << u"<a>]B]]C]</a>"_s;
        QTest::newRow("control character in CDATA") << u"<a><![CDATA[B\u0001C]]></a>"_s;
        QTest::newRow("CDATA outside the root") << u"<![CDATA[B]]><a>C</a>"_s;
    }
    void plainTextShortcutReadsTheSame()
    {
        QFETCH(QString, xml);
        QCOMPARE(read(xml, everyRun), read(xml, noRun));
    }

    // Each character a document can hold, written, referenced and in CDATA.
    void shortcutReadsEveryCharacterTheSame()
    {
        for (char32_t c = 0; c < 0x110000; c += c < 0x10000 ? 1 : 0x3FF) {
            const QString written = QString::fromUcs4(&c, 1);
            const QStringList documents = {
                u"<a>B"_s + written + u"C</a>"_s,
                u"<a><![CDATA[B"_s + written + u"C]]></a>"_s,
                u"<a>B&#%1;C</a>"_s.arg(uint(c)),
                u"<a>B&#x%1;C</a>"_s.arg(uint(c), 0, 16),
            };
            for (const QString &xml : documents)
                QVERIFY2(read(xml, everyRun) == read(xml, noRun), qPrintable(u"U+%1"_s.arg(uint(c), 4, 16)));
        }
    }

    void plainTextShortcutSurvivesMutations_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::newRow("markup") << u"<?xml version=\"1.0\"?><s:E xmlns:s=\"u\"><s:B a='1'><r>AB\r\nCD</r>"
                                   "<!--c--><x/>EF<![CDATA[G]]>HI<?p q?>JK&amp;LM</s:B></s:E>"_s;
        QTest::newRow("character data")
            << u"<r>A&#13;\nB&#xD;&#xA;C<![CDATA[D\r\n]]>E&lt;F荐😀G]H<![CDATA[I]]><![CDATA[]]></r>"_s;
    }
    void plainTextShortcutSurvivesMutations()
    {
        QFETCH(QString, seed);
        const QString specials = u"<>/!?-[]&'\"=\r\n abcr:#x;0D荐"_s;
        QRandomGenerator random(76);
        for (int round = 0; round < 20000; ++round) {
            QString xml = seed;
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits; ++e) {
                const int at = random.bounded(int(xml.size()));
                const QChar c = specials[random.bounded(int(specials.size()))];
                switch (random.bounded(3)) {
                case 0:
                    xml[at] = c;
                    break;
                case 1:
                    xml.insert(at, c);
                    break;
                default:
                    xml.remove(at, 1 + random.bounded(4));
                    break;
                }
            }
            QVERIFY2(read(xml, everyRun) == read(xml, noRun), qPrintable(xml));
        }
    }

    void eachReadStartsAfresh()
    {
        XMLAnalyticUtil reader;
        reader.parserXML(u"<first>one</first>"_s);
        const Entries second = reader.parserXML(u"<return>two</return>"_s);
        QCOMPARE(second, (Entries { { u"return"_s, u"two"_s } }));
        QCOMPARE(reader.eleName, u"return"_s);
    }

    // Text as writers escape it, read exactly at every size: references, CDATA and non-ASCII
    // text no longer send the answer to the tokenizer.
    void escapedTextReadsExactly_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("text");
        const QString unit = u"{\"busiName\":\"荐宝通 <套餐> & 😀\",\"busiMoney\":\"10\"}\n"_s;
        for (const qsizetype count : { 4, 600, 60'000 }) {
            const QString text = unit.repeated(count);
            QString escaped = text;
            escaped.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
            escaped.replace(u'"', u"&quot;"_s).replace(u'\n', u"&#13;&#10;"_s);
            QString lineEnds = text;
            lineEnds.replace(u'\n', u"\r\n"_s);
            const QString envelope = u"<soap:Envelope xmlns:soap=\"urn:s\"><soap:Body><r><return>%1</return>"
                                     u"</r></soap:Body></soap:Envelope>"_s;
            // Referenced line ends stay as written; written ones become LF.
            QTest::addRow("references, %lld characters", qlonglong(text.size()))
                << envelope.arg(escaped) << lineEnds;
            QTest::addRow("CDATA, %lld characters", qlonglong(text.size()))
                << envelope.arg(u"<![CDATA["_s + lineEnds + u"]]>"_s) << text;
            QTest::addRow("non-ASCII text, %lld characters", qlonglong(text.size())) << envelope.arg(
                QString(text).remove(u'&').remove(u'<')) << QString(text).remove(u'&').remove(u'<');
        }
    }
    void escapedTextReadsExactly()
    {
        QFETCH(QString, xml);
        QFETCH(QString, text);
        XMLAnalyticUtil reader;
        QCOMPARE(reader.parserXML(xml), (Entries { { u"return"_s, text } }));
    }

    void textInManyPiecesIsKeptWhole()
    {
        // A long Base64 answer split into 76-character lines, as a service may send it.
        QString expected;
        QString xml = u"<soap:Envelope><soap:Body><ns2:r><return>"_s;
        for (int line = 0; line < 20000; ++line) {
            const QString piece = QString(76, QChar(u'A' + line % 26)) + u"\r\n"_s;
            xml += piece;
            expected += QString(76, QChar(u'A' + line % 26)) + u'\n';
        }
        xml += u"</return></ns2:r></soap:Body></soap:Envelope>"_s;
        XMLAnalyticUtil reader;
        const Entries result = reader.parserXML(xml);
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.value(u"return"_s), expected);
    }
};

QTEST_GUILESS_MAIN(XmlReaderTest)
#include "tst_wire_xml_reader.moc"
