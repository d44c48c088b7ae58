/*
 * Turns the asynchronous SoapConnection into a blocking call for tests. Both run overloads share
 * one template, which starts the connection, spins a local event loop until an ending or the time
 * limit, and returns what it collected. Decoding is left to the outcome, so a test can look at the
 * raw bytes or the decrypted text. The JSON helpers read their files anew on each call.
 */
#include "endtoend_service/ServiceRoundTrip.h"

#include "AnswerDecoder.h"
#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "SoapConnection.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

namespace {

// A file that can't be opened, invalid JSON and a root that is no object all give an empty object,
// so callers see missing data and not an error.
QJsonObject jsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

template<typename Request> RoundTripOutcome runWith(const Request &request)
{
    RoundTripOutcome outcome;
    SoapConnection connection;
    QEventLoop loop;
    QObject::connect(&connection, &SoapConnection::finished, &loop, [&](const QByteArray &body) {
        outcome.ending = RoundTripOutcome::Ending::Finished;
        outcome.responseSOAPData = body;
        loop.quit();
    });
    QObject::connect(&connection, &SoapConnection::failed, &loop, [&](const QString &description) {
        outcome.ending = RoundTripOutcome::Ending::Failed;
        outcome.errorDescription = description;
        loop.quit();
    });
    // A refused start emits no signal, so entering the loop would only wait for the time limit.
    if (!connection.start(request)) {
        outcome.ending = RoundTripOutcome::Ending::Failed;
        outcome.errorDescription = QStringLiteral("not started");
        return outcome;
    }
    // When the timer ends the loop, no handler has run and the ending stays NoEnding. The loop is
    // the timer's context, so a timer still pending is dropped with it.
    QTimer::singleShot(ServiceRoundTrip::waitBoundMs, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

} // namespace

std::optional<QString> RoundTripOutcome::decrypted() const
{
    return AnswerDecoder::decryptedReturn(responseSOAPData);
}

namespace ServiceRoundTrip {

RoundTripOutcome run(const ServiceCall &call)
{
    return runWith(call);
}

RoundTripOutcome run(const SoapRequest &request)
{
    return runWith(request);
}

SoapRequest requestFor(const ServiceCall &call)
{
    const QString endpoint = ClientSettings::serviceEndpointURL();
    return WebServiceUtil::getRequest(endpoint, QStringLiteral("SOAPAction"),
        WebServiceUtil::getSoapMessage(endpoint, call.method, call.params));
}

QString loginToken(const QString &phone, const QString &password)
{
    const RoundTripOutcome outcome = run(ServiceOperations::login(phone, password));
    const ServiceOperations::LoginResult result = ServiceOperations::loginResult(outcome.decrypted());
    return result.accepted ? result.token : QString();
}

QJsonObject demoData()
{
    return jsonFile(QStringLiteral(BRISA_DEMO_DATA));
}

QJsonObject shippedCatalogue()
{
    return jsonFile(QStringLiteral(BRISA_SERVICE_CATALOGUE));
}

} // namespace ServiceRoundTrip
