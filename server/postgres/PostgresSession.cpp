#include "PostgresSession.h"

#include <libpq-fe.h>

#include <QByteArray>

#include <cstdlib>
#include <memory>

namespace {

// Every answer of the server must be waited for this long at most when connecting.
const char *const connectTimeoutSeconds = "5";

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Notices (such as "already exists, skipping") are not the service's to show. But a server that
// ends the session while it is idle (shutting down, restarting) says so with a FATAL message
// first, which arrives as a notice: the connection is lost from then on.
void onNotice(void *lost, const PGresult *notice)
{
    const char *severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
        *static_cast<bool *>(lost) = true;
}

} // namespace

PostgresStatement::PostgresStatement(PostgresSession &connection, std::string name, int parameters)
    : m_connection(connection)
    , m_name(std::move(name))
    , m_parameters(std::size_t(parameters))
{ }

PostgresStatement::~PostgresStatement()
{
    PQclear(m_result);
}

PostgresStatement::Parameter &PostgresStatement::parameter(int index)
{
    if (index < 1 || std::size_t(index) > m_parameters.size())
        throw DatabaseError("bind: no parameter " + std::to_string(index));
    return m_parameters[std::size_t(index - 1)];
}

StoreStatement &PostgresStatement::bind(int index, const QString &text)
{
    Parameter &p = parameter(index);
    p.value = text.toUtf8();
    // The server's texts cannot hold a NUL; it is refused rather than cut off there.
    if (p.value.contains('\0'))
        throw DatabaseError("bind: a text with a NUL character");
    p.null = false;
    p.binary = false;
    return *this;
}

StoreStatement &PostgresStatement::bind(int index, const QByteArray &blob)
{
    Parameter &p = parameter(index);
    p.value = blob;
    p.null = false;
    p.binary = true;
    return *this;
}

StoreStatement &PostgresStatement::bind(int index, std::int64_t number)
{
    Parameter &p = parameter(index);
    p.value = QByteArray::number(qint64(number));
    p.null = false;
    p.binary = false;
    return *this;
}

StoreStatement &PostgresStatement::bindNull(int index)
{
    Parameter &p = parameter(index);
    p.value.clear();
    p.null = true;
    return *this;
}

bool PostgresStatement::step()
{
    if (!m_result) {
        const int count = int(m_parameters.size());
        std::vector<const char *> values(m_parameters.size());
        std::vector<int> lengths(m_parameters.size());
        std::vector<int> formats(m_parameters.size());
        for (std::size_t i = 0; i < m_parameters.size(); ++i) {
            const Parameter &p = m_parameters[i];
            values[i] = p.null ? nullptr : p.value.constData();
            lengths[i] = int(p.value.size());
            formats[i] = p.binary ? 1 : 0;
        }
        PGresult *result = PQexecPrepared(
            m_connection.handle(), m_name.c_str(), count, values.data(), lengths.data(), formats.data(), 0);
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            m_connection.fail("statement", result);
        m_result = result;
        m_row = -1;
    }
    return ++m_row < PQntuples(m_result);
}

void PostgresStatement::reset()
{
    PQclear(m_result);
    m_result = nullptr;
    for (Parameter &p : m_parameters)
        p = Parameter();
}

const char *PostgresStatement::value(int column) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result) || column >= PQnfields(m_result))
        throw DatabaseError("no such column in the current row");
    return PQgetvalue(m_result, m_row, column);
}

bool PostgresStatement::isNull(int column) const
{
    value(column);
    return PQgetisnull(m_result, m_row, column) != 0;
}

QString PostgresStatement::text(int column) const
{
    const char *text = value(column);
    if (PQgetisnull(m_result, m_row, column))
        return QString();
    return QString::fromUtf8(text, PQgetlength(m_result, m_row, column));
}

QByteArray PostgresStatement::blob(int column) const
{
    const auto *escaped = reinterpret_cast<const unsigned char *>(value(column));
    std::size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(escaped, &length);
    if (!bytes)
        throw DatabaseError("unreadable byte string");
    QByteArray blob(reinterpret_cast<const char *>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return blob;
}

std::int64_t PostgresStatement::integer(int column) const
{
    return std::strtoll(value(column), nullptr, 10);
}

std::int64_t PostgresStatement::changes() const
{
    return m_result ? std::strtoll(PQcmdTuples(m_result), nullptr, 10) : 0;
}

PostgresSession::PostgresSession(const QString &connectionString)
{
    const QByteArray conninfo = connectionString.toUtf8();
    // Placed before the connection string, so that what it says itself wins.
    const char *const keywords[] = { "connect_timeout", "fallback_application_name", "dbname", nullptr };
    const char *const values[] = { connectTimeoutSeconds, "brisa-service", conninfo.constData(), nullptr };
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        PQfinish(m_conn);
        m_conn = nullptr;
        throw StoreUnavailable("cannot connect to " + describe(connectionString).toStdString() + ": "
            + QString::fromUtf8(message.c_str()).trimmed().toStdString());
    }
    PQsetNoticeReceiver(m_conn, onNotice, &m_lost);
}

PostgresSession::~PostgresSession()
{
    PQfinish(m_conn);
}

void PostgresSession::fail(const char *what, pg_result *result) const
{
    const Result owned(result);
    const char *message = result ? PQresultErrorMessage(result) : "";
    if (!*message)
        message = PQerrorMessage(m_conn);
    const std::string text = std::string(what) + ": " + QString::fromUtf8(message).trimmed().toStdString();
    if (m_lost || PQstatus(m_conn) != CONNECTION_OK)
        throw StoreUnavailable(text);
    throw DatabaseError(text);
}

std::string PostgresSession::dollarParameters(const char *sql)
{
    std::string text;
    bool quoted = false;
    for (const char *c = sql; *c; ++c) {
        if (*c == '\'')
            quoted = !quoted;
        const bool parameter = !quoted && *c == '?' && c[1] >= '0' && c[1] <= '9';
        text += parameter ? '$' : *c;
    }
    return text;
}

std::unique_ptr<StoreStatement> PostgresSession::prepare(const char *sql)
{
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        Prepared prepared { QByteArray("s").append(QByteArray::number(m_prepared.size() + 1)).toStdString(),
            0 };
        Result made(PQprepare(m_conn, prepared.name.c_str(), dollarParameters(sql).c_str(), 0, nullptr));
        if (!made || PQresultStatus(made.get()) != PGRES_COMMAND_OK)
            fail("prepare", made.release());
        Result described(PQdescribePrepared(m_conn, prepared.name.c_str()));
        if (!described || PQresultStatus(described.get()) != PGRES_COMMAND_OK)
            fail("prepare", described.release());
        prepared.parameters = PQnparams(described.get());
        found = m_prepared.emplace(sql, prepared).first;
    }
    return std::make_unique<PostgresStatement>(*this, found->second.name, found->second.parameters);
}

// A connection the server has closed (a restart, an idle timeout) shows it once its pending input
// is read and parsed, neither of which waits: the parsing hands a FATAL message to onNotice.
bool PostgresSession::isUsable()
{
    if (m_lost || PQstatus(m_conn) != CONNECTION_OK)
        return false;
    if (!PQconsumeInput(m_conn))
        return false;
    PQisBusy(m_conn);
    return !m_lost && PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_IDLE;
}

void PostgresSession::exec(const char *sql)
{
    PGresult *result = PQexec(m_conn, sql);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail("statement", result);
    PQclear(result);
}

void PostgresSession::beginWork()
{
    exec("BEGIN");
}

void PostgresSession::commitWork()
{
    exec("COMMIT");
}

void PostgresSession::rollbackWork()
{
    if (PQstatus(m_conn) != CONNECTION_OK)
        return;
    PQclear(PQexec(m_conn, "ROLLBACK"));
}

QString PostgresSession::describe(const QString &connectionString)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connectionString.toUtf8().constData(), &error);
    if (!options) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        return QStringLiteral("an unreadable connection string (%1)").arg(reason);
    }
    QString database;
    QString host;
    QString port;
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        const QString value = option->val ? QString::fromUtf8(option->val) : QString();
        if (qstrcmp(option->keyword, "dbname") == 0)
            database = value;
        else if (qstrcmp(option->keyword, "host") == 0)
            host = value;
        else if (qstrcmp(option->keyword, "port") == 0)
            port = value;
    }
    PQconninfoFree(options);
    QString text = QStringLiteral("PostgreSQL database %1")
                       .arg(database.isEmpty() ? QStringLiteral("(the default)") : database);
    if (!host.isEmpty())
        text += QStringLiteral(" on %1").arg(host);
    if (!port.isEmpty())
        text += QStringLiteral(" port %1").arg(port);
    return text;
}
