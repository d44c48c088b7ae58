#include "ScratchDatabase.h"

#include <QCoreApplication>
#include <QStringList>

#include <libpq-fe.h>

#include <atomic>
#include <memory>

namespace {

struct ConnectionDeleter
{
    void operator()(PGconn *connection) const { PQfinish(connection); }
};

bool run(PGconn *connection, const QByteArray &sql, QString *error = nullptr)
{
    PGresult *result = PQexec(connection, sql.constData());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    return ok;
}

std::unique_ptr<PGconn, ConnectionDeleter> connect(const QString &connectionString, QString *error)
{
    std::unique_ptr<PGconn, ConnectionDeleter> connection(PQconnectdb(connectionString.toUtf8().constData()));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        *error = QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
        return nullptr;
    }
    PQsetNoticeProcessor(
        connection.get(), [](void *, const char *) {}, nullptr);
    return connection;
}

QString quoted(const QString &value)
{
    QString text = value;
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + text + u'\'';
}

} // namespace

QString ScratchDatabase::withDatabase(const QString &connectionString, const QString &database)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connectionString.toUtf8().constData(), &error);
    PQfreemem(error);
    QStringList parts;
    for (const PQconninfoOption *option = options; option && option->keyword; ++option) {
        if (option->val && *option->val && qstrcmp(option->keyword, "dbname") != 0) {
            parts << QStringLiteral("%1=%2").arg(
                QLatin1String(option->keyword), quoted(QString::fromUtf8(option->val)));
        }
    }
    PQconninfoFree(options);
    return (parts << QStringLiteral("dbname=%1").arg(quoted(database))).join(u' ');
}

ScratchDatabase::ScratchDatabase(const QString &cluster)
    : m_cluster(cluster)
{
    static std::atomic<int> made = 0;
    m_name = QStringLiteral("brisa_scratch_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    QString error;
    const auto connection = connect(m_cluster, &error);
    if (!connection) {
        m_error = QStringLiteral("cannot reach the PostgreSQL cluster: %1").arg(error);
        return;
    }
    if (!run(connection.get(), "CREATE DATABASE " + m_name.toLatin1(), &m_error))
        return;
    m_connectionString = withDatabase(m_cluster, m_name);
}

ScratchDatabase::~ScratchDatabase()
{
    if (m_connectionString.isEmpty())
        return;
    QString error;
    if (const auto connection = connect(m_cluster, &error))
        run(connection.get(), "DROP DATABASE IF EXISTS " + m_name.toLatin1() + " WITH (FORCE)");
}
