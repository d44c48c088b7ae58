#pragma once

#include <QByteArray>
#include <QElapsedTimer>

struct HttpAnswer
{
    int status = 0; // 0: no answer at all
    QByteArray body;
    QByteArray contentType;
};

// A plain TCP connection to the service, from a chosen loopback source address, for the requests
// no ordinary client sends: dripped, idle, oddly framed or oversized. Every wait is bounded.
class LoopbackClient
{
public:
    LoopbackClient(int port, const QByteArray &source = "127.0.0.1");
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient &) = delete;
    LoopbackClient &operator=(const LoopbackClient &) = delete;

    bool isConnected() const { return m_fd >= 0; }
    // All of it, or false once the service closed the connection or a bound passed.
    bool send(const QByteArray &bytes, int timeoutMs = 10000);
    // The next final answer (interim 1xx answers skipped); status 0 when none came in time.
    HttpAnswer readAnswer(int timeoutMs = 10000);
    // True once the service has ended the connection, waiting at most timeoutMs; the time it
    // took since this client connected is in closedAfterMs().
    bool waitClosed(int timeoutMs);
    bool isClosed() { return waitClosed(0); }
    qint64 closedAfterMs() const { return m_closedAfterMs; }

    // A whole HTTP request for the service's endpoint: the header lines given (each ending in
    // CRLF) after the request line and Host, then the body as it is.
    static QByteArray request(const QByteArray &headers, const QByteArray &body);
    // The body in chunks of at most `chunkBytes`, with the last chunk.
    static QByteArray chunked(const QByteArray &body, int chunkBytes);
    // The body packed as gzip or, otherwise, as zlib-wrapped deflate.
    static QByteArray packed(const QByteArray &body, bool gzip);

private:
    bool readMore(int timeoutMs);

    int m_fd = -1;
    QByteArray m_received;
    QElapsedTimer m_sinceConnect;
    qint64 m_closedAfterMs = -1;
};
