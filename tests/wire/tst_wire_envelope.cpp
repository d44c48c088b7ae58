#include "DES3Util.h"
#include "WebServiceUtil.h"
#include "support/LogCapture.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString endpoint = u"http://127.0.0.1:8080/intfbrisa/ws/phoneintf"_s;

QString envelopeFor(const QString &method, const QString &elements)
{
    return u"<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\""_s
        + endpoint + u"\"><soapenv:Header/><soapenv:Body><ws:"_s + method + u'>' + elements + u"</ws:"_s
        + method + u"></soapenv:Body></soapenv:Envelope>"_s;
}

// The parameter elements inside the operation element, as (name, text), read with namespaces.
QList<std::pair<QString, QString>> parameterElements(const QString &soap, const QString &method)
{
    QList<std::pair<QString, QString>> found;
    QXmlStreamReader reader(soap);
    int depth = 0;
    int operationDepth = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (operationDepth > 0 && depth == operationDepth) {
                const QString name = reader.qualifiedName().toString();
                found.append({ name, reader.readElementText() }); // consumes the end element
                continue;
            }
            ++depth;
            if (reader.name() == method && reader.namespaceUri() == endpoint)
                operationDepth = depth;
        } else if (reader.isEndElement()) {
            if (depth-- == operationDepth)
                operationDepth = -1;
        }
    }
    return reader.hasError() ? QList<std::pair<QString, QString>> {} : found;
}

} // namespace

class EnvelopeTest : public QObject
{
    Q_OBJECT

private slots:
    void envelopeToTheCharacter()
    {
        const SoapParams params { { u"opPhone"_s, u"13800138000"_s }, { u"loginPwd"_s, u"密码\"<&>"_s } };
        const QString soap = WebServiceUtil::getSoapMessage(endpoint, u"login"_s, params);
        const QString phone = DES3Util::encrypt(u"13800138000"_s);
        const QString password = DES3Util::encrypt(u"密码\"<&>"_s);
        QCOMPARE(soap,
            envelopeFor(u"login"_s,
                u"<opPhone>"_s + phone + u"</opPhone><loginPwd>"_s + password + u"</loginPwd>"_s));
        QCOMPARE(DES3Util::decrypt(phone), std::optional<QString>(u"13800138000"_s));
        QCOMPARE(DES3Util::decrypt(password), std::optional<QString>(u"密码\"<&>"_s));
    }

    void loginEnvelopeHoldsTwoEncryptedParameters_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::newRow("empty values") << QString() << QString();
        QTest::newRow("typical") << u"13800138000"_s << u"secret"_s;
        QTest::newRow("markup and non-ASCII") << u"1380013800<"_s << u"</loginPwd>&密码"_s;
    }
    void loginEnvelopeHoldsTwoEncryptedParameters()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        const QString soap = WebServiceUtil::getSoapMessage(
            endpoint, u"login"_s, { { u"opPhone"_s, phone }, { u"loginPwd"_s, password } });
        const auto elements = parameterElements(soap, u"login"_s);
        QCOMPARE(elements.size(), 2);
        QCOMPARE(elements[0].first, u"opPhone"_s);
        QCOMPARE(elements[1].first, u"loginPwd"_s);
        for (const auto &[name, text] : elements) {
            QVERIFY2(text.size() % 4 == 0 && text.size() >= 12, qPrintable(name + u": "_s + text));
        }
        QCOMPARE(DES3Util::decrypt(elements[0].second), std::optional<QString>(phone));
        QCOMPARE(DES3Util::decrypt(elements[1].second), std::optional<QString>(password));
    }

    void parametersKeepListOrder()
    {
        const SoapParams params { { u"z"_s, u"1"_s }, { u"a"_s, u"2"_s }, { u"m"_s, u"3"_s },
            { u"a2"_s, u"4"_s } };
        const auto elements
            = parameterElements(WebServiceUtil::getSoapMessage(endpoint, u"op"_s, params), u"op"_s);
        QStringList names;
        for (const auto &element : elements)
            names.append(element.first);
        QCOMPARE(names, (QStringList { u"z"_s, u"a"_s, u"m"_s, u"a2"_s }));
        QCOMPARE(WebServiceUtil::getSoapMessage(endpoint, u"queryBusiInfo"_s, {}),
            envelopeFor(u"queryBusiInfo"_s, {}));
    }

    void logsTheEnvelopeWithoutClearValues()
    {
        QStringList loggedTexts;
        QList<QtMsgType> loggedTypes;
        QString soap;
        {
            const LogCapture log("brisa.service");
            soap = WebServiceUtil::getSoapMessage(endpoint, u"login"_s,
                { { u"opPhone"_s, u"13800138000"_s }, { u"loginPwd"_s, u"hunter2pw"_s } });
            loggedTexts = log.lines();
            loggedTypes = log.types();
        }
        // The password's ciphertext is masked: with the shipped key it would decrypt at once.
        const QString encryptedPassword = DES3Util::encrypt(u"hunter2pw"_s);
        QString expected = soap;
        expected.replace(encryptedPassword, u"******"_s);
        QCOMPARE(loggedTexts, QStringList { u"soapMessage--->"_s + expected });
        QCOMPARE(loggedTypes, QList<QtMsgType> { QtDebugMsg });
        QVERIFY(!loggedTexts.first().contains(encryptedPassword));
        QVERIFY(!loggedTexts.first().contains(u"hunter2pw"_s));
        QVERIFY(!loggedTexts.first().contains(u"13800138000"_s));
        QVERIFY(loggedTexts.first().contains(DES3Util::encrypt(u"13800138000"_s)));
    }

    void request_data()
    {
        QTest::addColumn<QString>("soap");
        QTest::addColumn<QByteArray>("contentLength");
        QTest::newRow("ASCII envelope") << envelopeFor(u"login"_s, u"<a>QUJD</a>"_s) << QByteArray("229");
        // Counted in UTF-8 bytes, not characters.
        QTest::newRow("non-ASCII text") << u"<ws:x>荐宝通</ws:x>"_s << QByteArray("22");
        QTest::newRow("empty") << QString() << QByteArray("0");
    }
    void request()
    {
        QFETCH(QString, soap);
        QFETCH(QByteArray, contentLength);
        const SoapRequest request = WebServiceUtil::getRequest(endpoint, u"SOAPAction"_s, soap);
        QCOMPARE(request.url, QUrl(endpoint));
        QCOMPARE(request.method, QByteArray("POST"));
        const QList<std::pair<QByteArray, QByteArray>> headers {
            { "Content-Type", "text/xml; charset=utf-8" },
            { "SOAPAction", "SOAPAction" },
            { "Content-Length", contentLength },
        };
        QCOMPARE(request.headers, headers);
        QCOMPARE(request.body, soap.toUtf8());
        QCOMPARE(request.body.size(), contentLength.toLongLong());
        QCOMPARE(request.timeoutMs, 3000);
    }
};

QTEST_GUILESS_MAIN(EnvelopeTest)
#include "tst_wire_envelope.moc"
