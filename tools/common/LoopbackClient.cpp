#include "LoopbackClient.h"

#include "ClientSettings.h"

#include <QDeadlineTimer>
#include <QList>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

LoopbackClient::LoopbackClient(int port, const QByteArray &source)
{
    m_sinceConnect.start();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in from {};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.constData(), &from.sin_addr);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

LoopbackClient::~LoopbackClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LoopbackClient::send(const QByteArray &bytes, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        pollfd ready { m_fd, POLLOUT, 0 };
        if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            return false;
        const ssize_t count
            = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += count;
    }
    return m_fd >= 0;
}

bool LoopbackClient::readMore(int timeoutMs)
{
    if (m_fd < 0 || m_closedAfterMs >= 0)
        return false;
    pollfd ready { m_fd, POLLIN, 0 };
    if (::poll(&ready, 1, timeoutMs) <= 0)
        return false;
    char chunk[65536];
    const ssize_t count = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (count <= 0) {
        m_closedAfterMs = m_sinceConnect.elapsed();
        return false;
    }
    m_received.append(chunk, count);
    return true;
}

HttpAnswer LoopbackClient::readAnswer(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype headerEnd = m_received.indexOf("\r\n\r\n");
        if (headerEnd >= 0) {
            const QByteArray head = m_received.left(headerEnd);
            HttpAnswer answer;
            answer.status = head.mid(9, 3).toInt();
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                if (name == "content-length")
                    length = line.mid(colon + 1).trimmed().toLongLong();
                else if (name == "content-type")
                    answer.contentType = line.mid(colon + 1).trimmed();
            }
            if (answer.status >= 100 && answer.status < 200) {
                m_received.remove(0, headerEnd + 4);
                continue;
            }
            if (m_received.size() >= headerEnd + 4 + length) {
                answer.body = m_received.mid(headerEnd + 4, length);
                m_received.remove(0, headerEnd + 4 + length);
                return answer;
            }
        }
        if (deadline.hasExpired() || !readMore(int(deadline.remainingTime())))
            return {};
    }
}

bool LoopbackClient::waitClosed(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_closedAfterMs < 0) {
        if (!readMore(int(deadline.remainingTime())) && m_closedAfterMs < 0 && deadline.hasExpired())
            return false;
    }
    return true;
}

QByteArray LoopbackClient::request(const QByteArray &headers, const QByteArray &body)
{
    return "POST " + QByteArray(ClientSettings::servicePath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers
        + "\r\n" + body;
}

QByteArray LoopbackClient::chunked(const QByteArray &body, int chunkBytes)
{
    QByteArray framed;
    for (qsizetype at = 0; at < body.size(); at += chunkBytes) {
        const QByteArray chunk = body.mid(at, chunkBytes);
        framed += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

QByteArray LoopbackClient::packed(const QByteArray &body, bool gzip)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(body.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}
