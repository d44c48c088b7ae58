#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <utility>

class QTcpSocket;

// What the server does with each connection once it has read the whole request.
struct ServerScript
{
    enum class Ending { Close, Reset, Stall };

    QByteArray answer; // exact bytes: status line, headers and body
    int leadBytes = 0; // written at once, before the chunks
    int chunkBytes = 0; // 0 writes the answer at once
    int chunkIntervalMs = 0;
    Ending ending = Ending::Close;

    // A well-formed answer with Content-Length and Connection: close.
    static ServerScript http(
        int status, const QByteArray &reason, const QByteArray &body, const QByteArray &extraHeaders = {});
    // `answer` written `chunkBytes` at a time, one chunk per `intervalMs`.
    static ServerScript trickle(const QByteArray &answer, int chunkBytes, int intervalMs);
    // `answer` written at once, then the connection is held open without another byte.
    static ServerScript stall(const QByteArray &answer = {});
    // The head of `answer` at once, then its body a byte per `intervalMs`, which keeps the
    // request alive until releaseHeld() sends the rest.
    static ServerScript held(const QByteArray &answer, int intervalMs = 1000);
    // The connection is reset after the request was read, before any byte of an answer.
    static ServerScript reset();
};

struct RecordedRequest
{
    QByteArray method;
    QByteArray path;
    QList<std::pair<QByteArray, QByteArray>> headers; // as received, in order
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    int headerIndex(const QByteArray &name) const;
};

// A raw HTTP/1.1 server on 127.0.0.1 for faults a real server would not make on demand:
// exact bytes, trickles, cuts, resets and silence. It stops by itself after `lifetimeMs`.
class RawHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit RawHttpServer(int lifetimeMs = 60000, QObject *parent = nullptr);
    ~RawHttpServer() override;

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QByteArray &path = "/intfbrisa/ws/phoneintf") const;

    void setScript(const ServerScript &script) { m_script = script; }
    const QList<RecordedRequest> &requests() const { return m_requests; }
    int connectionsClosedByClient() const { return m_closedByClient; }
    // Before the application ends: waits until the client has let go of every answer still being
    // written out (held or trickled), and a moment more. A request the client gave up is let go in
    // Qt's network thread; if the application, and that thread with it, ends first, Qt never frees
    // the connection the request was using (seen as a leak in the sanitized build).
    void waitForClientsToLetGo();
    void forget();
    // Every answer still being trickled is written out whole now.
    void releaseHeld();

    // A port on 127.0.0.1 where nothing listens (taken and given back at once).
    static quint16 unusedPort();

private:
    struct Connection
    {
        QByteArray received;
        QByteArray pending;
        QTimer *chunkTimer = nullptr;
        // The script in force when the request was read: a later setScript() is for later
        // connections, not for one still being answered.
        ServerScript script;
        bool answered = false;
        bool closingOurselves = false;

        // An answer still being written out, held or trickled.
        bool writingAnswer() const { return chunkTimer && chunkTimer->isActive(); }
    };

    void onNewConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket);
    void writeNextChunk(QTcpSocket *socket);
    void end(QTcpSocket *socket);
    void stop();

    QTcpServer m_server;
    QTimer m_lifetime;
    ServerScript m_script;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket *, Connection> m_connections;
    int m_closedByClient = 0;
};
