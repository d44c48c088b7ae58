// What the real transport does to answers: error pages, compression, a restarted service and
// calls that overlap.
#include "endtoend_service/ServiceRoundTrip.h"
#include "support/ServiceProcess.h"

#include "AnswerDecoder.h"
#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

#include <QDate>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <memory>
#include <vector>

using namespace ServiceOperations;

// Lets a SoapRequest travel through QVariant, which addColumn and QFETCH need for the request
// column. It has to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(SoapRequest)

namespace {

// Works on its own copy, so the caller can go on using the request without the added header.
SoapRequest withHeader(SoapRequest request, const QByteArray &name, const QByteArray &value)
{
    request.headers.append({ name, value });
    return request;
}

// The service's raw answer headers, fetched beside the client with a bare network access.
QByteArray answerHeader(const SoapRequest &request, const QByteArray &header)
{
    // Declared before the reply so that it is destroyed after it. The reply is a child of the
    // access object, which would otherwise delete it first and leave the unique_ptr to delete it
    // again.
    QNetworkAccessManager access;
    QNetworkRequest http(request.url);
    for (const auto &[name, value] : request.headers)
        http.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply> reply(access.post(http, request.body));
    // qWaitFor runs the event loop, without which the reply could never finish. A timeout returns
    // an empty array, the same result as an answer that lacks the header.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, ServiceRoundTrip::waitBoundMs))
        return {};
    return reply->rawHeader(header);
}

} // namespace

class EndToEndTransportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorAnswersReadAsEmpty_data();
    void errorAnswersReadAsEmpty();
    void compressedAnswerReadsLikeThePlainOne();
    void overlappingCallsKeepTheirOwnAnswers();
    // Kept as the last slot because it stops and restarts the service: the tests before it use
    // m_token with the process that issued it.
    void serviceGoneAndBackBetweenCalls();

private:
    // Fetched once in initTestCase and shared by the three queries in the overlap test that need a
    // login.
    QString m_token;
};

void EndToEndTransportTest::initTestCase()
{
    QVERIFY(ServiceProcess::running());
    m_token = ServiceRoundTrip::loginToken(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    QVERIFY(!m_token.isEmpty());
}

void EndToEndTransportTest::errorAnswersReadAsEmpty_data()
{
    QTest::addColumn<SoapRequest>("request");

    const QString demo = ServiceProcess::demoPhone();
    QTest::newRow("fault: unknown operation")
        << ServiceRoundTrip::requestFor({ QStringLiteral("queryWeather"), { { "opPhone", demo } } });
    QTest::newRow("fault: parameter missing")
        << ServiceRoundTrip::requestFor({ QStringLiteral("login"), { { "opPhone", demo } } });
    const ServiceCall call = login(demo, ServiceProcess::demoPassword());
    const QString endpoint = ClientSettings::serviceEndpointURL();
    // Built by hand and not through requestFor, because the damage has to be done after the
    // parameters have been put into their final form.
    const QString soap = WebServiceUtil::getSoapMessage(endpoint, call.method, call.params);
    // The extra characters go inside the element, so the envelope stays well formed and only the
    // value is spoilt. The replacement works on a copy, since QString::replace changes the string
    // it is called on.
    QTest::newRow("fault: value that does not decrypt")
        << WebServiceUtil::getRequest(endpoint, QStringLiteral("SOAPAction"),
               QString(soap).replace(QStringLiteral("<loginPwd>"), QStringLiteral("<loginPwd>AAAA")));
    SoapRequest elsewhere = ServiceRoundTrip::requestFor(call);
    // Method, headers and body remain those of a valid login, so the path alone brings about the
    // error page.
    elsewhere.url.setPath(QStringLiteral("/intfbrisa/ws/elsewhere"));
    QTest::newRow("not found page") << elsewhere;
}

void EndToEndTransportTest::errorAnswersReadAsEmpty()
{
    QFETCH(SoapRequest, request);

    // An error status with a body is an answer like any other; it carries no return text, so
    // every operation's success test reads it as failure or as no data.
    const RoundTripOutcome outcome = ServiceRoundTrip::run(request);
    QVERIFY2(outcome.finished(), qPrintable(outcome.errorDescription));
    QVERIFY(!outcome.responseSOAPData.isEmpty());
    const std::optional<QString> decrypted = outcome.decrypted();
    // An answer without return text decodes to a present but empty string, not to a missing value.
    // The success tests below are all given that empty string.
    QVERIFY(decrypted.has_value());
    QVERIFY(decrypted->isEmpty());
    QVERIFY(!loginResult(decrypted).accepted);
    QVERIFY(!isPlainSuccess(decrypted));
    QVERIFY(!hasMembers(jsonOf(decrypted)));
    QVERIFY(!arrayOf(decrypted));
    // An unreadable version answer gives the same 0 as having nothing newer, so an error page
    // never announces an update.
    QCOMPARE(versionStatus(decrypted), 0);
}

void EndToEndTransportTest::compressedAnswerReadsLikeThePlainOne()
{
    const SoapRequest asClientSends = ServiceRoundTrip::requestFor(queryBusiInfo());
    // A header set by hand takes the place of the one the network access would add, so this
    // request asks for an unpacked body.
    const SoapRequest uncompressed = withHeader(asClientSends, "Accept-Encoding", "identity");
    // The network access offers compression by itself (gzip, deflate, br), and the service takes it up.
    const QByteArray encoding = answerHeader(asClientSends, "Content-Encoding");
    // The headers are checked first; if neither answer were compressed, the comparison of the two
    // bodies would prove nothing.
    QVERIFY2(encoding == "gzip" || encoding == "br" || encoding == "deflate", encoding.constData());
    QCOMPARE(answerHeader(uncompressed, "Content-Encoding"), QByteArray());

    const RoundTripOutcome compressed = ServiceRoundTrip::run(asClientSends);
    const RoundTripOutcome plain = ServiceRoundTrip::run(uncompressed);
    QVERIFY(compressed.finished());
    QVERIFY(plain.finished());
    // Compares the raw bodies before any decoding, so it shows that unpacking is complete by the
    // time the body is handed over.
    QCOMPARE(compressed.responseSOAPData, plain.responseSOAPData);
    const std::optional<QJsonArray> entries = arrayOf(compressed.decrypted());
    QVERIFY(entries);
    QCOMPARE(*entries, ServiceRoundTrip::shippedCatalogue().value("busiInfo").toArray());
}

void EndToEndTransportTest::overlappingCallsKeepTheirOwnAnswers()
{
    const QString phone = ServiceProcess::demoPhone();
    const QString lastMonth = QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyyMM"));
    const QList<ServiceCall> kinds { queryUserInfo(phone, m_token), queryBankInfo(phone, m_token),
        queryRecommendRecords(phone, lastMonth, lastMonth, m_token), queryBusiInfo(), queryBusiHotInfo(),
        queryVersionInfo(QStringLiteral("0.1"), QStringLiteral("201210261800")) };
    // Reference answers from calls made one at a time, in the order of kinds, so the same index
    // finds the call and its expected text.
    QStringList alone;
    for (const ServiceCall &call : kinds) {
        const RoundTripOutcome outcome = ServiceRoundTrip::run(call);
        QVERIFY(outcome.finished());
        alone.append(outcome.decrypted().value_or(QString()));
        // An empty reference would equal an answer that failed to decode, because both sides of
        // the later comparison turn a missing value into an empty string.
        QVERIFY2(!alone.last().isEmpty(), qPrintable(call.method));
    }

    // More calls at once than the network access opens connections to one host, so some wait.
    constexpr int rounds = 3;
    // The connections must outlive the loop, as their signals arrive only during the wait below.
    // Holding them by pointer keeps each object in place while the vector grows.
    std::vector<std::unique_ptr<SoapConnection>> connections;
    // Six kinds times three rounds give 18 places, created up front so that the handlers can write
    // by index in whatever order the answers come.
    QList<std::optional<QByteArray>> answers(kinds.size() * rounds);
    int ended = 0;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        auto &connection = connections.emplace_back(std::make_unique<SoapConnection>());
        // The index is captured by value because the handler runs after the loop variable is gone.
        // The other captures are references to locals that last through the wait.
        connect(connection.get(), &SoapConnection::finished, this, [&, i](const QByteArray &body) {
            answers[i] = body;
            ++ended;
        });
        // A failure counts as an ending too, so the wait does not run to its limit. Its place
        // stays empty, and the check below then names the method.
        connect(connection.get(), &SoapConnection::failed, this, [&](const QString &) { ++ended; });
        QVERIFY(connection->start(kinds.at(i % kinds.size())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended, int(answers.size()), ServiceRoundTrip::waitBoundMs);
    for (qsizetype i = 0; i < answers.size(); ++i) {
        // The remainder leads back to the kind of call: place 7 of 18 gives 7 % 6 = 1, which is
        // queryBankInfo.
        const QString method = kinds.at(i % kinds.size()).method;
        QVERIFY2(answers.at(i), qPrintable(method));
        QCOMPARE(
            AnswerDecoder::decryptedReturn(*answers.at(i)).value_or(QString()), alone.at(i % kinds.size()));
    }
}

void EndToEndTransportTest::serviceGoneAndBackBetweenCalls()
{
    ServiceProcess &service = *ServiceProcess::running();
    const ServiceCall call = login(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    // This login shows that the call works beforehand and uses a connection that the next call may
    // try to reuse.
    QVERIFY(loginResult(ServiceRoundTrip::run(call).decrypted()).accepted);

    // The kept-alive connection of the last call now leads nowhere: the call fails, it does not hang.
    service.stop();
    const RoundTripOutcome whileGone = ServiceRoundTrip::run(call);
    QCOMPARE(whileGone.ending, RoundTripOutcome::Ending::Failed);
    QVERIFY(!whileGone.errorDescription.isEmpty());

    // The same object starts the service again, and the following login runs in the same client
    // process, so it must recover without a restart of its own.
    QVERIFY2(service.start(), qPrintable(service.errorText()));
    const RoundTripOutcome afterRestart = ServiceRoundTrip::run(call);
    QVERIFY2(afterRestart.finished(), qPrintable(afterRestart.errorDescription));
    QVERIFY(loginResult(afterRestart.decrypted()).accepted);
}

BRISA_SERVICE_TEST_MAIN(EndToEndTransportTest)

#include "tst_endtoend_transport.moc"
