// Whole remote calls on loopback against the development service: what the client's connection
// path costs beside a bare POST of the same bytes, and what answer compression costs.
#include "support/ServiceProcess.h"

#include "AnswerDecoder.h"
#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "WebServiceUtil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

SoapRequest requestFor(const ServiceCall &call)
{
    const QString endpoint = ClientSettings::serviceEndpointURL();
    return WebServiceUtil::getRequest(endpoint, QStringLiteral("SOAPAction"),
        WebServiceUtil::getSoapMessage(endpoint, call.method, call.params));
}

// Runs calls through one SoapConnection, the way a screen does, and waits for each to end.
class ClientCalls
{
public:
    ClientCalls()
    {
        QObject::connect(&m_connection, &SoapConnection::finished, &m_loop, [this](const QByteArray &body) {
            m_body = body;
            m_ok = true;
            m_loop.quit();
        });
        QObject::connect(&m_connection, &SoapConnection::failed, &m_loop, [this](const QString &error) {
            m_error = error;
            m_loop.quit();
        });
    }

    // The answer body, or nothing when the call failed (the reason in error()).
    template<typename Request> std::optional<QByteArray> call(const Request &request)
    {
        m_ok = false;
        if (!m_connection.start(request)) {
            m_error = QStringLiteral("not started");
            return std::nullopt;
        }
        m_loop.exec();
        return m_ok ? std::optional<QByteArray>(m_body) : std::nullopt;
    }

    const QString &error() const { return m_error; }

private:
    SoapConnection m_connection;
    QEventLoop m_loop;
    QByteArray m_body;
    QString m_error;
    bool m_ok = false;
};

// The same bytes and headers posted with a bare network access, without the connection pattern.
class BareCalls
{
public:
    explicit BareCalls(const SoapRequest &request)
        : m_request(request.url)
        , m_body(request.body)
    {
        for (const auto &[name, value] : request.headers)
            m_request.setRawHeader(name, value);
    }

    std::optional<QByteArray> call()
    {
        QNetworkReply *reply = m_access.post(m_request, m_body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray body = reply->readAll();
        delete reply;
        return ok ? std::optional<QByteArray>(body) : std::nullopt;
    }

private:
    QNetworkAccessManager m_access;
    QNetworkRequest m_request;
    QByteArray m_body;
};

ServiceCall demoLogin()
{
    return ServiceOperations::login(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
}

void LoginRoundTrip_Baseline(benchmark::State &state)
{
    BareCalls bare(requestFor(demoLogin()));
    if (!bare.call()) // opens the kept-alive connection before timing
        return state.SkipWithError("the service did not answer");
    for ([[maybe_unused]] auto _ : state) {
        const std::optional<QByteArray> body = bare.call();
        if (!body)
            return state.SkipWithError("the service did not answer");
        benchmark::DoNotOptimize(body->size());
    }
}

// start → finished → decode → success test, each time with a freshly built envelope.
void LoginRoundTrip_Brisa(benchmark::State &state)
{
    const ServiceCall login = demoLogin();
    ClientCalls client;
    if (!client.call(login))
        return state.SkipWithError(qPrintable(client.error()));
    for ([[maybe_unused]] auto _ : state) {
        const std::optional<QByteArray> body = client.call(login);
        if (!body)
            return state.SkipWithError(qPrintable(client.error()));
        if (!ServiceOperations::loginResult(AnswerDecoder::decryptedReturn(*body)).accepted)
            return state.SkipWithError("login rejected");
    }
}

// The catalogue download through the client's connection, with the given request; the answer
// is decoded to the catalogue's JSON text each time.
void downloadCatalogue(benchmark::State &state, const SoapRequest &request)
{
    ClientCalls client;
    const std::optional<QByteArray> first = client.call(request);
    if (!first || !ServiceOperations::arrayOf(AnswerDecoder::decryptedReturn(*first)))
        return state.SkipWithError("no catalogue in the answer");
    for ([[maybe_unused]] auto _ : state) {
        const std::optional<QByteArray> body = client.call(request);
        if (!body)
            return state.SkipWithError(qPrintable(client.error()));
        benchmark::DoNotOptimize(AnswerDecoder::decryptedReturn(*body));
    }
    state.counters["answer_bytes"] = double(first->size());
}

// Without compression: the service sends the answer as it is.
void CatalogueDownload_Baseline(benchmark::State &state)
{
    SoapRequest request = requestFor(ServiceOperations::queryBusiInfo());
    request.headers.append(std::pair<QByteArray, QByteArray>("Accept-Encoding", "identity"));
    downloadCatalogue(state, request);
}

// Qt's own Accept-Encoding offer, which the service takes up.
void CatalogueDownload_Brisa(benchmark::State &state)
{
    downloadCatalogue(state, requestFor(ServiceOperations::queryBusiInfo()));
}

} // namespace

BENCHMARK(LoginRoundTrip_Baseline)
    ->Name("LoginRoundTrip/Baseline")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LoginRoundTrip_Brisa)->Name("LoginRoundTrip/Brisa")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CatalogueDownload_Baseline)
    ->Name("CatalogueDownload/Baseline")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CatalogueDownload_Brisa)
    ->Name("CatalogueDownload/Brisa")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    // Debug lines per call would measure the terminal, not the round trip.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    ServiceProcess::Options options;
    // The lowest work factor, so that hashing does not hide the round trip.
    options.pbkdf2Iterations = 1;
    ServiceProcess service(options);
    if (!service.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(service.errorText()));
        return 1;
    }
    // Read once by the client settings, so it must be in place before the first call.
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
