/*
 * Pins down which entries the response reader makes from a document, and that its shortcut for
 * long plain text reads the same as its tokenizer. Rows with expected values go through parserXML
 * at the default threshold and are then read again at both extremes of plainTextRunMinimum. Rows
 * that only probe the shortcut, and thousands of mutated documents, have no expected value: read()
 * captures the outcome as a Reading for each extreme and the two must be equal. No reader is
 * shared between tests, and one test reuses a reader to show that nothing carries over.
 */
#include "XMLAnalyticUtil.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

using Entries = QHash<QString, QString>;

namespace {

// The defaulted comparison covers all three members, so two readings with equal entries still
// differ if the text or the last element does.
struct Reading
{
    Entries entries;
    QString text;
    QString lastElement;
    bool operator==(const Reading &) const = default;
};

// A new reader per call keeps one reading from affecting the next. The threshold must be set
// before parserXML, and the text and element name are taken after it.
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

// With a minimum of one character even the shortest run qualifies, so small test documents
// exercise the shortcut.
constexpr qsizetype everyRun = 1;
// No string can hold a run this long, which leaves the whole document to the tokenizer and makes
// this reading the reference.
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

        // The three outer elements get no entry because the next element starts before any text
        // arrives.
        QTest::newRow("service answer")
            << u"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               u"<ns2:loginResponse xmlns:ns2=\"urn:x\"><return>QUJD</return></ns2:loginResponse>"
               u"</soap:Body></soap:Envelope>"_s
            << QStringList { u"return"_s } << u"QUJD"_s;
        // The key is the name as written, prefix included, so looking up plain "return" would find
        // nothing here.
        QTest::newRow("prefixed return keeps its prefix")
            << u"<s:Body xmlns:s=\"a\" xmlns:ns=\"b\"><ns:return>QUJD</ns:return></s:Body>"_s
            << QStringList { u"ns:return"_s } << u"QUJD"_s;
        QTest::newRow("non-ASCII read whole")
            << u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><return>荐宝通😀 and more</return>"_s
            << QStringList { u"return"_s } << u"荐宝通😀 and more"_s;
        // The input is already a decoded QString, so the declaration has no bytes left to apply
        // to.
        QTest::newRow("declared encoding cannot change the text")
            << u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><return>荐宝通</return>"_s
            << QStringList { u"return"_s } << u"荐宝通"_s;
        // XML turns CR LF into a single LF, hence the expected text is shorter than the input.
        QTest::newRow("line-broken text") << u"<return>QUJD\r\nREVG\nR0hJ</return>"_s
                                          << QStringList { u"return"_s } << u"QUJD\nREVG\nR0hJ"_s;
        // The first line break and indent arrive while a is the latest element, which gives a its
        // entry. The break after the return element still counts for return.
        QTest::newRow("white space between tags counts")
            << u"<a>\n  <return>QUJD</return>\n</a>"_s << QStringList { u"a"_s, u"return"_s }
            << u"\n  QUJD\n"_s;
        // Here 1 and 2 go to b, 3 to c although c is empty and closed, and 4 and 5 to return. The
        // outer a has no entry since b starts before any text, and each entry holds the whole
        // 12345.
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
        // The wrong end tag stops the read after x, so b keeps its entry while c is never reached.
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
        // QHash gives its keys in no fixed order, so both lists are sorted. Comparing whole lists
        // catches a surplus entry as well as a missing one.
        QStringList keys = result.keys();
        keys.sort();
        names.sort();
        QCOMPARE(keys, names);
        for (const QString &name : std::as_const(names))
            QCOMPARE(result.value(name), text);
        QCOMPARE(reader.dataDic, result);
        QCOMPARE(reader.returnString, text);
        // Every row with a known result also serves as a case for the shortcut, at both extremes.
        QCOMPARE(read(xml, everyRun), read(xml, noRun));
    }

    void noEntries_data()
    {
        // The optional lets a row pass no document at all, which is distinct from an empty one.
        QTest::addColumn<std::optional<QString>>("xml");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        // Text without any element has no name to be filed under.
        QTest::newRow("not XML") << std::optional<QString>(u"QUJD"_s);
        // Entities declared by the document are never expanded.
        QTest::newRow("internal entity")
            << std::optional<QString>(u"<!DOCTYPE r [<!ENTITY x \"boom\">]><return>&x;</return>"_s);
        QTest::newRow("external entity") << std::optional<QString>(
            u"<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><return>&x;</return>"_s);
        // Expansion would give 160 characters: ten in a, eight times a in b, and b used twice.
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
        // A lone CR and a CR LF pair each become one LF under XML rules, so the shortcut has to
        // convert them just as the tokenizer does.
        QTest::newRow("line ends") << u"<a>x\ry\r\n\nz\r</a>"_s;
        // The CR is the last character of its run, so the shortcut must settle it without a
        // following character to look at.
        QTest::newRow("CR at the end of a run") << u"<a><b>xyz\r</b>\r\n<c>\r\r</c></a>"_s;
        // Quoted values may contain a greater-than sign, so AAA and BBB belong to the tag and only
        // CCC is text.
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
        // XML forbids this sequence in character data, so a run that contains it cannot simply be
        // taken as plain text. The control character in the next row is forbidden as well.
        QTest::newRow("bracket sequence in text") << u"<a>BBB]]>CCC</a>"_s;
        QTest::newRow("control character in text") << u"<a>BBB\u0001CCC</a>"_s;
        QTest::newRow("non-ASCII next to plain text") << u"<a>BBB荐CCC<b>DDD</b></a>"_s;
    }
    void plainTextShortcutReadsTheSame()
    {
        QFETCH(QString, xml);
        QCOMPARE(read(xml, everyRun), read(xml, noRun));
    }

    // Damages a document that mixes the constructs above with one to four random edits per round,
    // and asks only that both readings agree, whether or not the result is still well formed.
    void plainTextShortcutSurvivesMutations()
    {
        const QString seed = u"<?xml version=\"1.0\"?><s:E xmlns:s=\"u\"><s:B a='1'><r>AB\r\nCD</r>"
                             "<!--c--><x/>EF<![CDATA[G]]>HI<?p q?>JK&amp;LM</s:B></s:E>"_s;
        const QString specials = u"<>/!?-[]&'\"=\r\n abcr:"_s;
        // The fixed seed repeats the same 20,000 documents on each run, so a failure can be
        // reproduced.
        QRandomGenerator random(76);
        for (int round = 0; round < 20000; ++round) {
            QString xml = seed;
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits; ++e) {
                // bounded() needs a positive range. Four edits remove at most 16 characters, far
                // fewer than the seed has, so the string cannot run empty.
                const int at = random.bounded(int(xml.size()));
                const QChar c = specials[random.bounded(int(specials.size()))];
                switch (random.bounded(3)) {
                case 0:
                    xml[at] = c;
                    break;
                case 1:
                    // The position is below the size, so a character goes in before an existing
                    // one and never after the last.
                    xml.insert(at, c);
                    break;
                default:
                    xml.remove(at, 1 + random.bounded(4));
                    break;
                }
            }
            // The document itself is the failure message, ready to be copied into a row of its
            // own.
            QVERIFY2(read(xml, everyRun) == read(xml, noRun), qPrintable(xml));
        }
    }

    // Reuses one reader: the entry of the first document must be gone and the element name must be
    // that of the second.
    void eachReadStartsAfresh()
    {
        XMLAnalyticUtil reader;
        reader.parserXML(u"<first>one</first>"_s);
        const Entries second = reader.parserXML(u"<return>two</return>"_s);
        QCOMPARE(second, (Entries { { u"return"_s, u"two"_s } }));
        QCOMPARE(reader.eleName, u"return"_s);
    }

    void textInManyPiecesIsKeptWhole()
    {
        // A long Base64 answer split into 76-character lines, as a service may send it.
        QString expected;
        // Neither prefix is declared in this document, so the entry appears only if the reader
        // accepts undeclared prefixes.
        QString xml = u"<soap:Envelope><soap:Body><ns2:r><return>"_s;
        for (int line = 0; line < 20000; ++line) {
            // The letter changes from line to line, A to Z and round again, so a lost or swapped
            // neighbour shows. Each line is 78 characters going in and 77 in the expected text,
            // since CR LF becomes LF.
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
