// Requests forged to make the service's reader slow: each is read, or refused with a SOAP Fault,
// in time that grows linearly with its size.
#include "ServiceLimits.h"
#include "ServiceUnderTest.h"
#include "SoapCodec.h"

#include "AnswerDecoder.h"
#include "DES3Util.h"
#include "ServiceAnswers.h"
#include "support/GrowthCheck.h"
#include "support/HostileXml.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace HostileXml;

namespace {

// Phone and password are encrypted as the service expects them, so the forged requests below still
// hold a valid login and fail only for the markup added to them.
QString loginParameters()
{
    return u"<opPhone>%1</opPhone><loginPwd>%2</loginPwd>"_s.arg(
        DES3Util::encrypt(ServiceUnderTest::demoPhone()),
        DES3Util::encrypt(ServiceUnderTest::demoPassword()));
}

QByteArray loginRequest(const QString &operationAttributes = {}, const QString &inside = {})
{
    return request(operationAttributes, loginParameters(), inside).toUtf8();
}

// The login request with `header` as the content of its Header.
QByteArray loginWithHeader(const QString &header)
{
    // Depends on the envelope being written with exactly this empty Header element. If that text
    // changes, nothing is replaced and the tests silently run without their header content.
    return loginRequest().replace(
        "<soapenv:Header/>", "<soapenv:Header>" + header.toUtf8() + "</soapenv:Header>");
}

// Elements in the Header as costly as the limits let them be: each with 64 attributes whose
// prefix is found at the bottom of 64 declarations in scope.
QByteArray elementsAtTheLimits(qsizetype count)
{
    // The same prefix is used 64 times in one element, and each use has to be resolved. With 50
    // elements that makes 3,200 lookups among up to 64 declarations.
    const QString element = u"<p:h"_s + repeated(u" p:a%1=\"\"", 64) + u"/>"_s;
    return loginWithHeader(u"<d"_s + namespaceDeclarations(61) + u'>' + repeated(element, count) + u"</d>"_s);
}

std::optional<SoapCall> read(const QByteArray &body, QString *problem)
{
    return SoapCodec::read(body, problem);
}

using Build = GrowthCheck::Build<QByteArray>;

} // namespace

class ServerRequestReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_service.isReady(), m_service.log().constData()); }

    void readAtTheLimits_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("64 attributes") << loginRequest(attributes(64));
        QTest::newRow("64 namespace declarations in scope") << loginRequest(namespaceDeclarations(61));
        QTest::newRow("declarations of closed elements leave the scope")
            << loginWithHeader(repeated(u"<h"_s + namespaceDeclarations(60) + u"/>"_s, 3));
        QTest::newRow("attribute-like text in comments and values")
            << loginRequest(u" x=\""_s + repeated(u"a=", 100) + u'"', u"<!--"_s + attributes(100) + u"-->"_s);
        QTest::newRow("elements at the limits") << elementsAtTheLimits(100);
        // Envelope and Header make two levels.
        QTest::newRow("elements nested to the limit")
            << loginWithHeader(repeated(u"<a>", ServiceLimits::elementDepth - 2)
                   + repeated(u"</a>", ServiceLimits::elementDepth - 2));
        QTest::newRow("nesting signs in comments, CDATA and values")
            << loginWithHeader(u"<!--"_s + repeated(u"<a>", 100) + u"--><![CDATA["_s + repeated(u"<a>", 100)
                   + u"]]><a b=\"c>d\" c='/>'/>"_s);
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + loginRequest();
        QTest::newRow("UTF-8 declared") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + loginRequest();
    }
    void readAtTheLimits()
    {
        QFETCH(QByteArray, body);
        QString problem;
        const std::optional<SoapCall> call = read(body, &problem);
        QVERIFY2(call, qPrintable(problem));
        QCOMPARE(call->operation, u"login"_s);
        QCOMPARE(call->parameters.size(), 2);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem");
        const QString attributesProblem = u"an element carries more than 64 attributes"_s;
        QTest::newRow("65 attributes") << loginRequest(attributes(65)) << attributesProblem;
        QTest::newRow("1.3 MB with 100,000 attributes")
            << loginRequest(repeated(u" attr%1=\"\"", 100'000)) << attributesProblem;
        QTest::newRow("65 namespace declarations in scope")
            << loginRequest(namespaceDeclarations(62)) << u"more than 64 namespace declarations in scope"_s;
        // Three declarations a level, so that the scope overflows within the depth allowed.
        QTest::newRow("declarations nested in scope") << loginWithHeader(
            repeated(u"<e xmlns:q%1=\"urn:q\" xmlns:r%1=\"urn:r\" xmlns:s%1=\"urn:s\">", 25)
            + repeated(u"</e>", 25)) << u"more than 64 namespace declarations in scope"_s;
        QTest::newRow("attribute list declarations") << "<!DOCTYPE e [<!ATTLIST e"
                + repeated(u" a%1 CDATA \"x\"", 1000).toUtf8() + ">]>"
                + loginRequest() << u"a document type declaration is not allowed"_s;
        // Were the declaration obeyed, this would be a login whose attributes the scan never saw.
        QTest::newRow("markup in a declared UTF-7") << "<?xml version=\"1.0\" encoding=\"UTF-7\"?>"
                + loginRequest(attributes(100)).replace("<", "+ADw-").replace(">", "+AD4-")
                                                    << u"not well-formed XML"_s;
        const QString depthProblem = u"elements nest deeper than %1"_s.arg(ServiceLimits::elementDepth);
        QTest::newRow("elements nested one deeper than the limit") << loginWithHeader(
            repeated(u"<a>", ServiceLimits::elementDepth - 1)
            + repeated(u"</a>", ServiceLimits::elementDepth - 1)) << depthProblem;
        QTest::newRow("4 MB of start tags") << loginWithHeader(repeated(u"<a>", 1'300'000)) << depthProblem;
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16") << QByteArray(utf16.encode(QString::fromUtf8(loginRequest())))
                                << u"the request is not UTF-8 text"_s;
    }
    void refused()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        QString given;
        QVERIFY(!read(body, &given));
        QVERIFY2(given.startsWith(problem), qPrintable(given));
    }

    // The finding itself, against the running service: a Fault at once, and the next call served.
    void faultsOverHttp()
    {
        // The tests above call the reader directly; this one sends the body through HTTP. SOAP 1.1
        // sends a Fault with status 500, and the message must name the limit that was broken.
        const HttpAnswer answer = m_service.post(loginRequest(repeated(u" attr%1=\"\"", 100'000)));
        QCOMPARE(answer.status, 500);
        QVERIFY2(answer.body.contains("Fault") && answer.body.contains("more than 64 attributes"),
            answer.body.constData());
        QCOMPARE(AnswerDecoder::decryptedReturn(answer.body), QString());
        // An ordinary login on the same service shows that the refused request has not left it
        // blocked or stopped.
        const HttpAnswer login = m_service.post(loginRequest());
        QVERIFY(ServiceOperations::loginResult(AnswerDecoder::decryptedReturn(login.body)).accepted);
    }

    // The time per character at ten times the size stays within a small factor.
    void readingGrowsLinearly_data()
    {
        GrowthCheck::addColumns<QByteArray>();
        QTest::newRow("attributes on the operation")
            << Build([](qsizetype n) { return loginRequest(repeated(u" attr%1=\"\"", n)); })
            << qsizetype(10'000);
        QTest::newRow("namespace declarations nested")
            << Build([](qsizetype n) { return loginWithHeader(nestedDeclarations(n)); }) << qsizetype(2000);
        QTest::newRow("elements at the limits") << Build(elementsAtTheLimits) << qsizetype(50);
        QTest::newRow("attribute list declarations") << Build([](qsizetype n) {
            return "<!DOCTYPE e [<!ATTLIST e" + repeated(u" a%1 CDATA \"x\"", n).toUtf8() + ">]>"
                + loginRequest();
        }) << qsizetype(2000);
        QTest::newRow("dense markup")
            << Build([](qsizetype n) { return loginWithHeader(repeated(u"<a>x</a>", n)); })
            << qsizetype(5000);
        QTest::newRow("deep nesting")
            << Build([](qsizetype n) { return loginWithHeader(repeated(u"<a>", n) + repeated(u"</a>", n)); })
            << qsizetype(5000);
        QTest::newRow("long parameter") << Build([](qsizetype n) {
            return loginRequest({}, u"<opPhone2>"_s + base64Lines(n) + u"</opPhone2>"_s);
        }) << qsizetype(50'000);
    }
    void readingGrowsLinearly()
    {
        GrowthCheck::verifyLinearRow<QByteArray>(
            [](const QByteArray &body) {
                QString problem;
                read(body, &problem);
            },
            "byte");
    }

private:
    // Needed for the HTTP test; the others pass their bytes straight to SoapCodec, so their
    // timings contain neither network nor process delays.
    ServiceUnderTest m_service;
};

QTEST_GUILESS_MAIN(ServerRequestReaderTest)
#include "tst_server_request_reader.moc"
