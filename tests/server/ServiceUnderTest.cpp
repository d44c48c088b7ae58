#include "ServiceUnderTest.h"

#include "AnswerDecoder.h"
#include "PostgresProbe.h"
#include "ServiceAnswers.h"
#include "WebServiceUtil.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>

#include <httplib.h>
#include <sqlite3.h>

namespace {

constexpr int requestTimeoutSeconds = 10;

HttpAnswer toAnswer(const httplib::Result &result)
{
    HttpAnswer answer;
    // Without a response the answer keeps its default values; call takes a status of 0 to mean
    // this.
    if (!result)
        return answer;
    answer.status = result->status;
    answer.body = QByteArray::fromStdString(result->body);
    answer.contentType = QByteArray::fromStdString(result->get_header_value("Content-Type"));
    return answer;
}

httplib::Client clientFor(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(requestTimeoutSeconds);
    client.set_read_timeout(requestTimeoutSeconds);
    client.set_write_timeout(requestTimeoutSeconds);
    return client;
}

} // namespace

bool StoreUnderTest::isPostgres()
{
    return qEnvironmentVariable("BRISA_TEST_STORE") == u"postgresql";
}

ServiceProcess::Options StoreUnderTest::withStore(ServiceProcess::Options options)
{
    // A database already named in the options, as SharedStore::apply does on PostgreSQL, is kept,
    // so several services can share it. Otherwise m_scratch owns a new one for as long as this
    // object lives.
    if (isPostgres() && options.database.isEmpty()) {
        m_scratch = std::make_unique<ScratchDatabase>(PostgresProbe::sharedCluster());
        if (m_scratch->connectionString().isEmpty())
            qFatal("no scratch database: %s", qPrintable(m_scratch->errorText()));
        options.database = m_scratch->connectionString();
    }
    m_database = options.database;
    return options;
}

SharedStore::SharedStore()
{
    if (StoreUnderTest::isPostgres())
        m_database = std::make_unique<ScratchDatabase>(PostgresProbe::sharedCluster());
}

ServiceProcess::Options SharedStore::apply(ServiceProcess::Options options) const
{
    // Only one of the two fields is set, and the other options pass through unchanged. The folder
    // and the scratch database belong to this object, so it has to outlive the services that use
    // them.
    if (m_database)
        options.database = m_database->connectionString();
    else
        options.dataDir = m_folder.filePath(QStringLiteral("data"));
    return options;
}

ServiceProcess::Options ServiceUnderTest::defaultOptions()
{
    Options options;
    // These tests never go through the client's connection layer.
    options.dropIdleConnectionsOnStop = false;
    return options;
}

// StoreUnderTest is the first base, so its members exist when withStore fills them for the
// ServiceProcess constructor. Destruction runs the other way round: the ServiceProcess part goes
// before the scratch database it was given.
ServiceUnderTest::ServiceUnderTest(const Options &options)
    : ServiceProcess(withStore(options))
{
    // The client's envelope log would drown the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.service.debug=false"));
    start();
}

bool ServiceUnderTest::loginFrom(
    const QByteArray &source, const QString &phone, const QString &password, const QByteArray &headers) const
{
    LoopbackClient client(port(), source);
    const ServiceCall call = ServiceOperations::login(phone, password);
    const QByteArray body = WebServiceUtil::getSoapMessage(endpoint(), call.method, call.params).toUtf8();
    client.send(LoopbackClient::request(
        headers + "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body));
    // Long enough for many logins at once on two busy cores.
    return ServiceOperations::loginResult(AnswerDecoder::decryptedReturn(client.readAnswer(60000).body))
        .accepted;
}

std::optional<QString> ServiceUnderTest::callFrom(const QByteArray &source, const ServiceCall &call) const
{
    LoopbackClient client(port(), source);
    const QByteArray body = WebServiceUtil::getSoapMessage(endpoint(), call.method, call.params).toUtf8();
    client.send(LoopbackClient::request("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body));
    const HttpAnswer answer = client.readAnswer(60000);
    if (answer.status == 0)
        return std::nullopt;
    return AnswerDecoder::decryptedReturn(answer.body).value_or(QString());
}

HttpAnswer ServiceUnderTest::post(const QByteArray &body) const
{
    auto client = clientFor(port());
    const httplib::Headers headers { { "SOAPAction", "SOAPAction" } };
    // The client already holds host and port, so only the path of the endpoint is passed.
    return toAnswer(client.Post(
        QUrl(endpoint()).path().toStdString(), headers, body.toStdString(), "text/xml; charset=utf-8"));
}

HttpAnswer ServiceUnderTest::get(const QString &pathAndQuery) const
{
    auto client = clientFor(port());
    return toAnswer(client.Get(pathAndQuery.toStdString()));
}

std::optional<QString> ServiceUnderTest::call(const ServiceCall &call) const
{
    const QString envelope = WebServiceUtil::getSoapMessage(endpoint(), call.method, call.params);
    const HttpAnswer answer = post(envelope.toUtf8());
    if (answer.status == 0)
        return std::nullopt;
    // An answer that arrived but yields no return text becomes an empty string, which keeps it
    // distinct from the absent value above.
    return AnswerDecoder::decryptedReturn(answer.body).value_or(QString());
}

QString ServiceUnderTest::login(const QString &phone, const QString &password) const
{
    return ServiceOperations::loginResult(call(ServiceOperations::login(phone, password))).token;
}

std::int64_t ServiceUnderTest::queryNumber(const char *sql) const
{
    if (!m_database.isEmpty())
        return PostgresProbe::queryNumber(m_database, sql);
    const QString path = dataDir() + QStringLiteral("/brisa-service.sqlite3");
    sqlite3 *db = nullptr;
    std::int64_t number = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            number = sqlite3_column_int64(statement, 0);
        // The statement is finalized before the close, since sqlite3_close refuses a connection
        // that still has one. A null statement, left by a failed prepare, is accepted here.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return number;
}

bool ServiceUnderTest::execute(const char *sql) const
{
    if (!m_database.isEmpty())
        return PostgresProbe::execute(m_database, sql);
    const QString path = dataDir() + QStringLiteral("/brisa-service.sqlite3");
    sqlite3 *db = nullptr;
    bool done = false;
    // Without the create flag a missing file makes the open fail, so no empty database appears in
    // its place.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed after a failed open as well, because SQLite usually still hands out a handle then.
    sqlite3_close(db);
    return done;
}

// The database file, its WAL and shared-memory files: every byte of every file in the folder.
QByteArray ServiceUnderTest::storedBytes() const
{
    if (!m_database.isEmpty())
        return PostgresProbe::everyRow(m_database);
    QByteArray bytes;
    // QDir::Hidden adds the files that a plain listing would leave out.
    for (const QFileInfo &info : QDir(dataDir()).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}
