// The SOAP side: what requests the service reads, how it answers and faults, its WSDL.
#include "ServiceUnderTest.h"

#include "AnswerDecoder.h"
#include "DES3Util.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "WebServiceUtil.h"
#include "XMLAnalyticUtil.h"

#include <QTest>

#include <QXmlStreamReader>
#include <csignal>

using namespace ServiceOperations;

namespace {

const QString phone = ServiceUnderTest::demoPhone();
const QString password = ServiceUnderTest::demoPassword();

QString enc(const QString &plain)
{
    return DES3Util::encrypt(plain);
}

// Values go in plain here; the envelopes written by hand below pass theirs through enc() first.
// Use this for requests in the client's own form, and loginWith() for parameter elements the
// client would not produce.
QByteArray clientEnvelope(const QString &ns, const QString &method, const SoapParams &params)
{
    return WebServiceUtil::getSoapMessage(ns, method, params).toUtf8();
}

// A login envelope with its parameter elements given as raw XML.
QByteArray loginWith(const QString &parameterXml)
{
    // The parameter XML is put in unescaped, so a row can pass child elements, entity references
    // or repeated elements and have them reach the service as markup.
    return QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:ws=\"urn:x\"><soapenv:Body><ws:login>%1</ws:login></soapenv:Body>"
                          "</soapenv:Envelope>")
        .arg(parameterXml)
        .toUtf8();
}

QString parameter(const QString &name, const QString &value)
{
    // The name fills both tags. Both arguments go to a single arg() call, so a place marker inside
    // the value would not be replaced in turn. The value is not escaped.
    return QStringLiteral("<%1>%2</%1>").arg(name, value);
}

// All character data of a document, and whether any of it sits outside <return>.
struct CharacterData
{
    // Text of the whole document in reading order, with white space between elements included.
    QString all;
    // Set by indentation too, since white space between elements also counts as character data.
    bool outsideReturn = false;
    bool wellFormed = false;
};

// Keeps a stack of the open elements' names, so that a piece of text can be tied to the element
// directly around it. Text in a child of <return> therefore counts as outside it.
CharacterData characterData(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    CharacterData data;
    // Qualified names, so a prefixed x:return does not count as return.
    QStringList open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            open.append(reader.qualifiedName().toString());
        else if (reader.isEndElement())
            open.removeLast();
        else if (reader.isCharacters()) {
            data.all += reader.text();
            // The isEmpty() test has to come first, because last() must not be called on an empty
            // list.
            data.outsideReturn |= open.isEmpty() || open.last() != u"return";
        }
    }
    // The loop also ends at the first error, so reaching this point does not show that the
    // document was complete; hasError() tells the two apart.
    data.wellFormed = !reader.hasError();
    return data;
}

} // namespace

class ServerSoapTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs a slot once for each row that the slot of the same name with _data adds.
    void unreadableRequestsFault_data();
    void unreadableRequestsFault();
    void readsAnyPrefixesAndWhiteSpace_data();
    void readsAnyPrefixesAndWhiteSpace();
    void answerCarriesOnlyTheReturnText();
    void describesEveryOperationInWsdl_data();
    void describesEveryOperationInWsdl();
    void otherRequestsAreTurnedAway();
    void stopsCleanlyOnSignal_data();
    void stopsCleanlyOnSignal();

private:
    // Started with the test object and shared by the tests here, except the signal test, which has
    // to stop its service and so starts its own.
    ServiceUnderTest m_service;
    QByteArray m_wsdl;
};

// When this check fails, Qt Test skips the other test functions, and the service's log becomes the
// failure message.
void ServerSoapTest::initTestCase()
{
    QVERIFY2(m_service.isReady(), m_service.log().constData());
}

// The rows are meant to differ from an accepted login in one respect, so that a missing fault
// points at the check concerned. Keep the rest of a new row valid, or it may fault for another
// reason.
void ServerSoapTest::unreadableRequestsFault_data()
{
    QTest::addColumn<QByteArray>("body");
    const QString ns = m_service.endpoint();
    // The starting point for the cut and the changed namespace below. It has the same form as the
    // first row of readsAnyPrefixesAndWhiteSpace, which must be accepted.
    const QByteArray good = clientEnvelope(ns, "login", { { "opPhone", phone }, { "loginPwd", password } });
    // 24 bytes, the length of the three 8-byte keys of triple DES, so the key has a usable size
    // and differs just in its value.
    const QByteArray otherKey("another-24-byte-key-0123");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("not XML") << QByteArray("opPhone=13800138000&loginPwd=brisa2026");
    QTest::newRow("cut short") << good.left(good.size() - 12);
    // replace() changes its object in place, so it works on a copy and leaves good as it was.
    QTest::newRow("SOAP 1.2 namespace") << QByteArray(good).replace(
        "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope");
    QTest::newRow("no Body") << QByteArray(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<e:Header/></e:Envelope>");
    QTest::newRow("empty Body") << QByteArray(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<e:Body/></e:Envelope>");
    QTest::newRow("unknown operation") << clientEnvelope(ns, "dropAgents", { { "opPhone", phone } });
    QTest::newRow("operation name in other case")
        << clientEnvelope(ns, "Login", { { "opPhone", phone }, { "loginPwd", password } });
    QTest::newRow("parameter missing") << clientEnvelope(ns, "login", { { "opPhone", phone } });
    QTest::newRow("parameter name in other case")
        << clientEnvelope(ns, "login", { { "opPhone", phone }, { "loginpwd", password } });
    // Both copies of opPhone hold the same correct value, so the repetition alone has to cause the
    // fault.
    QTest::newRow("parameter given twice") << loginWith(parameter("opPhone", enc(phone))
        + parameter("opPhone", enc(phone)) + parameter("loginPwd", enc(password)));
    // The exclamation mark lies outside the Base64 alphabet.
    QTest::newRow("parameter not Base64")
        << loginWith(parameter("opPhone", enc(phone)) + parameter("loginPwd", "brisa2026!"));
    QTest::newRow("parameter empty") << loginWith(
        parameter("opPhone", enc(phone)) + parameter("loginPwd", ""));
    // Valid Base64, but eight characters with two of padding give 3 + 1 = 4 bytes, half of an
    // 8-byte DES block.
    QTest::newRow("parameter not whole blocks")
        << loginWith(parameter("opPhone", enc(phone)) + parameter("loginPwd", "QUJDRA=="));
    // Both values are encrypted under the other key, so the fault has to come from what decryption
    // yields and not from a missing or misnamed parameter.
    QTest::newRow("parameters under another key")
        << loginWith(parameter("opPhone", DES3Util::encrypt(phone, otherKey, "devIV-08"))
               + parameter("loginPwd", DES3Util::encrypt(password, otherKey, "devIV-08")));
    // The text inside <b> is the correct encrypted password, so a reader that gathered text across
    // child elements would accept this login.
    QTest::newRow("parameter holding an element") << loginWith(
        parameter("opPhone", enc(phone)) + parameter("loginPwd", "<b>" + enc(password) + "</b>"));
    // The entity stands for the correct encrypted password. A service that expanded it would
    // accept the login, so the row shows that a document type declaration is refused.
    QTest::newRow("document type declaration")
        << QByteArray("<!DOCTYPE e [<!ENTITY p \"" + enc(password).toLatin1() + "\">]>")
            + loginWith(parameter("opPhone", enc(phone)) + parameter("loginPwd", "&p;"));
}

void ServerSoapTest::unreadableRequestsFault()
{
    QFETCH(QByteArray, body);
    const HttpAnswer answer = m_service.post(body);
    QCOMPARE(answer.status, 500);
    QCOMPARE(answer.contentType, QByteArray("text/xml; charset=utf-8"));
    QXmlStreamReader reader(answer.body);
    bool fault = false;
    // Fault is matched by local name and namespace, so its prefix does not matter. The loop goes
    // on after finding it, so that hasError() afterwards speaks for the whole answer.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Fault"
            && reader.namespaceUri() == u"http://schemas.xmlsoap.org/soap/envelope/")
            fault = true;
    }
    QVERIFY2(fault && !reader.hasError(), answer.body.constData());
    // The client reads a fault as an empty answer, never as a success.
    QCOMPARE(AnswerDecoder::decryptedReturn(answer.body), QString());
}

// The rows carry the same correct credentials in differently written envelopes, so a refused login
// means that the service misread the XML.
void ServerSoapTest::readsAnyPrefixesAndWhiteSpace_data()
{
    QTest::addColumn<QByteArray>("body");
    const QString p = enc(phone);
    const QString w = enc(password);
    QTest::newRow("as the client sends it")
        << clientEnvelope(m_service.endpoint(), "login", { { "opPhone", phone }, { "loginPwd", password } });
    // The parameters come in reverse order, with white space around the password and an unrelated
    // header before the body. The operation's namespace is not the service's address either.
    QTest::newRow("other prefixes, declaration, indentation")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
                          "  <S:Header>\n    <h:Trace xmlns:h=\"urn:trace\">abc</h:Trace>\n  </S:Header>\n"
                          "  <S:Body>\n"
                          "    <op:login xmlns:op=\"urn:brisa:phoneintf\">\n"
                          "      <loginPwd>\n        %2\n      </loginPwd>\n"
                          "      <opPhone>%1</opPhone>\n"
                          "    </op:login>\n"
                          "  </S:Body>\n"
                          "</S:Envelope>\n")
               .arg(p, w)
               .toUtf8();
    // The encrypted password is split after its eighth character by a line break, which has to be
    // dropped before decoding. The operation and its parameters also sit in two different
    // namespaces.
    QTest::newRow("default namespace, prefixed parameters, Base64 broken across lines")
        << QStringLiteral("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body>"
                          "<login xmlns=\"urn:any\" xmlns:q=\"urn:q\"><q:opPhone>%1</q:opPhone>"
                          "<q:loginPwd>%2\r\n%3</q:loginPwd></login></Body></Envelope>")
               .arg(p, w.left(8), w.mid(8))
               .toUtf8();
}

void ServerSoapTest::readsAnyPrefixesAndWhiteSpace()
{
    QFETCH(QByteArray, body);
    const HttpAnswer answer = m_service.post(body);
    QCOMPARE(answer.status, 200);
    // Status 200 is not enough: the answer is decrypted as the client does it and must report an
    // accepted login.
    const LoginResult result = loginResult(AnswerDecoder::decryptedReturn(answer.body));
    QVERIFY2(result.accepted, answer.body.constData());
}

void ServerSoapTest::answerCarriesOnlyTheReturnText()
{
    const QByteArray envelope
        = clientEnvelope(m_service.endpoint(), "queryBusiInfo", { { "versionTag", "Public" } });
    const HttpAnswer answer = m_service.post(envelope);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, QByteArray("text/xml; charset=utf-8"));
    // Covers the whole document, so a line break between two elements of the answer is enough to
    // fail the check on outsideReturn.
    const CharacterData data = characterData(answer.body);
    QVERIFY(data.wellFormed);
    QVERIFY2(!data.outsideReturn, answer.body.constData());
    QVERIFY(answer.body.contains("<return>"));
    QVERIFY(answer.body.contains("queryBusiInfoResponse"));
    // Exactly what the client's reader takes as the return value: Base64 and nothing else.
    XMLAnalyticUtil reader;
    const QString returned = reader.parserXML(QString::fromUtf8(answer.body)).value("return");
    // Equality with the document's entire text shows that the client's reader loses nothing from
    // the value and adds nothing to it.
    QCOMPARE(returned, data.all);
    // At least one character is required, so an empty return value fails here before it is
    // decrypted.
    QVERIFY(QRegularExpression("^[A-Za-z0-9+/]+={0,2}$").match(returned).hasMatch());
    QVERIFY(arrayOf(DES3Util::decrypt(returned)));
}

void ServerSoapTest::describesEveryOperationInWsdl_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("parameters");
    // The calls are built by the client's own functions, so the expected names follow what the
    // client sends. The empty arguments do not matter, as just the method and the parameter names
    // are used.
    const QList<ServiceCall> calls { login("", ""), queryUserInfo("", ""), queryBankInfo("", ""),
        queryRecommendRecords("", "", "", ""), mockUpSMS("", ""), saveSuggestInfo("", "", ""),
        queryVersionInfo("", ""), queryBusiInfo(), queryBusiHotInfo() };
    for (const ServiceCall &call : calls) {
        QStringList names;
        for (const auto &param : call.params)
            names.append(param.first);
        // Sorted here and again after reading the WSDL, so the order of the parameters is not part
        // of the comparison.
        names.sort();
        QTest::newRow(qPrintable(call.method)) << call.method << names;
    }
}

void ServerSoapTest::describesEveryOperationInWsdl()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, parameters);
    const HttpAnswer answer = m_service.get(QUrl(m_service.endpoint()).path() + "?wsdl");
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.contentType.startsWith("text/xml"));
    // The request element's string parameters, the answer's one return string, and the address.
    QXmlStreamReader reader(answer.body);
    // The request or response element of the tested operation that was entered last, or empty
    // outside both. For login it becomes "login", opPhone and loginPwd are then collected as
    // described, and "loginResponse" makes the following return count as the answer.
    QString inside;
    QStringList described;
    QStringList returned;
    QString address;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString name = reader.attributes().value("name").toString();
        if (reader.name() == u"address")
            address = reader.attributes().value("location").toString();
        if (reader.name() != u"element")
            continue;
        if (name == operation || name == operation + "Response")
            inside = name;
        else if (name == u"return" && inside == operation + "Response")
            returned.append(reader.attributes().value("type").toString());
        else if (inside == operation && reader.attributes().value("type") == u"xsd:string")
            described.append(name);
        else if (reader.attributes().hasAttribute("type") == false)
            inside.clear();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    described.sort();
    QCOMPARE(described, parameters);
    // A list and not a flag, so a second return element fails as well as a missing one.
    QCOMPARE(returned, QStringList { "xsd:string" });
    QCOMPARE(address, m_service.endpoint());
}

// On the service's own path a GET without ?wsdl is the wrong method, hence 405. An unknown path
// gives 404 even when it asks for a WSDL.
void ServerSoapTest::otherRequestsAreTurnedAway()
{
    const QString path = QUrl(m_service.endpoint()).path();
    QCOMPARE(m_service.get(path).status, 405);
    QCOMPARE(m_service.get("/intfbrisa/ws/other?wsdl").status, 404);
    QCOMPARE(m_service.get("/").status, 404);
}

void ServerSoapTest::stopsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void ServerSoapTest::stopsCleanlyOnSignal()
{
    QFETCH(int, signal);
    // A service of its own for each signal, since the shared one must stay up.
    ServiceUnderTest service;
    QVERIFY(service.isReady());
    // With a request served, so the worker pool is running.
    QVERIFY(loginResult(service.call(login(phone, password))).accepted);
    QCOMPARE(service.stopWith(signal), 0);
}

QTEST_GUILESS_MAIN(ServerSoapTest)
#include "tst_server_soap.moc"
