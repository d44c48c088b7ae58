#include "support/RawHttpServer.h"

#include <algorithm>
#include <functional>

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

namespace {

constexpr qsizetype maxRequestBytes = qsizetype(4) * 1024 * 1024;

// Closing with a zero linger time sends RST instead of FIN.
void resetConnection(QTcpSocket *socket)
{
    // Must be set while the descriptor is still open: abort() closes it, and the linger setting
    // decides at that moment between FIN and RST.
    const linger hard { 1, 0 };
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
}

} // namespace

ServerScript ServerScript::http(
    int status, const QByteArray &reason, const QByteArray &body, const QByteArray &extraHeaders)
{
    ServerScript script;
    // Content-Length counts the body's bytes, so a body of "abc" gives 3. extraHeaders lands right
    // before the blank line: each header in it must end with its own CRLF, or the head loses that
    // blank line.
    script.answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    return script;
}

ServerScript ServerScript::trickle(const QByteArray &answer, int chunkBytes, int intervalMs)
{
    ServerScript script;
    script.answer = answer;
    script.chunkBytes = chunkBytes;
    script.chunkIntervalMs = intervalMs;
    return script;
}

ServerScript ServerScript::stall(const QByteArray &answer)
{
    ServerScript script;
    script.answer = answer;
    script.ending = Ending::Stall;
    return script;
}

ServerScript ServerScript::held(const QByteArray &answer, int intervalMs)
{
    ServerScript script = trickle(answer, 1, intervalMs);
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    // Adding 4 takes in the blank line: found at 40, the first 44 bytes go out at once and the
    // body trickles. Without a blank line the whole answer trickles.
    script.leadBytes = headEnd < 0 ? 0 : int(headEnd + 4);
    return script;
}

ServerScript ServerScript::reset()
{
    ServerScript script;
    script.ending = Ending::Reset;
    return script;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    const int index = headerIndex(name);
    return index < 0 ? QByteArray() : headers.at(index).second;
}

int RecordedRequest::headerIndex(const QByteArray &name) const
{
    for (int i = 0; i < headers.size(); ++i) {
        if (headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

RawHttpServer::RawHttpServer(int lifetimeMs, QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RawHttpServer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, this, &RawHttpServer::stop);
    m_lifetime.start(lifetimeMs);
}

RawHttpServer::~RawHttpServer()
{
    // Sockets are children of m_server and would otherwise disconnect during its destruction, when
    // their handler would reach into an m_connections that is already gone.
    stop();
}

QUrl RawHttpServer::url(const QByteArray &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QString::fromLatin1(path)));
}

void RawHttpServer::forget()
{
    m_requests.clear();
    m_closedByClient = 0;
}

void RawHttpServer::releaseHeld()
{
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        Connection &connection = m_connections[socket];
        if (!connection.writingAnswer())
            continue;
        connection.chunkTimer->stop();
        socket->write(std::exchange(connection.pending, QByteArray()));
        end(socket);
    }
}

void RawHttpServer::waitForClientsToLetGo()
{
    const auto answering = [this] {
        return std::any_of(
            m_connections.cbegin(), m_connections.cend(), std::mem_fn(&Connection::writingAnswer));
    };
    if (!QTest::qWaitFor([&answering] { return !answering(); }, 5000))
        qWarning("RawHttpServer: the client still reads an answer as the application ends");
    // The network thread closes the socket first and frees the connection after it.
    QTest::qWait(100);
}

quint16 RawHttpServer::unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void RawHttpServer::stop()
{
    m_server.close();
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        // Set before abort(), which emits disconnected at once; otherwise this would count as a
        // close by the client.
        m_connections[socket].closingOurselves = true;
        socket->abort();
        socket->deleteLater();
    }
    m_connections.clear();
}

void RawHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, Connection {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            const auto found = m_connections.find(socket);
            if (found == m_connections.end())
                return;
            if (!found->closingOurselves)
                ++m_closedByClient;
            m_connections.erase(found);
            socket->deleteLater();
        });
    }
}

void RawHttpServer::onReadable(QTcpSocket *socket)
{
    Connection &connection = m_connections[socket];
    connection.received += socket->readAll();
    if (connection.answered)
        return;
    if (connection.received.size() > maxRequestBytes) {
        connection.script = m_script;
        end(socket);
        return;
    }
    const qsizetype headEnd = connection.received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    RecordedRequest request;
    const QList<QByteArray> lines = connection.received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    qsizetype bodyLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({ name, value });
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            bodyLength = value.toLongLong();
    }
    const qsizetype bodyStart = headEnd + 4;
    if (connection.received.size() - bodyStart < bodyLength)
        return;
    request.body = connection.received.mid(bodyStart, bodyLength);
    m_requests.append(request);
    connection.answered = true;
    connection.script = m_script;
    answer(socket);
}

void RawHttpServer::answer(QTcpSocket *socket)
{
    Connection &connection = m_connections[socket];
    const ServerScript &script = connection.script;
    connection.pending = script.answer;
    if (script.chunkBytes <= 0) {
        socket->write(std::exchange(connection.pending, QByteArray()));
        end(socket);
        return;
    }
    socket->write(connection.pending.left(script.leadBytes));
    connection.pending.remove(0, script.leadBytes);
    connection.chunkTimer = new QTimer(socket);
    connect(connection.chunkTimer, &QTimer::timeout, this, [this, socket] { writeNextChunk(socket); });
    connection.chunkTimer->start(script.chunkIntervalMs);
    writeNextChunk(socket);
}

void RawHttpServer::writeNextChunk(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    socket->write(found->pending.left(found->script.chunkBytes));
    found->pending.remove(0, found->script.chunkBytes);
    if (found->pending.isEmpty()) {
        found->chunkTimer->stop();
        end(socket);
    }
}

void RawHttpServer::end(QTcpSocket *socket)
{
    switch (m_connections[socket].script.ending) {
    case ServerScript::Ending::Stall:
        return;
    case ServerScript::Ending::Close:
        m_connections[socket].closingOurselves = true;
        socket->disconnectFromHost();
        return;
    case ServerScript::Ending::Reset:
        m_connections[socket].closingOurselves = true;
        socket->flush();
        resetConnection(socket);
        return;
    }
}
