#include "ProbeClients.h"

#include "AnswerDecoder.h"
#include "ServiceAnswers.h"
#include "WebServiceUtil.h"

#include <QElapsedTimer>
#include <QFile>

#include <memory>

namespace {

std::int64_t statusField(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray withLength(const QByteArray &body)
{
    return LoopbackClient::request("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
}

} // namespace

QByteArray ProbeClients::envelope(const ServiceInstance &service, const ServiceCall &call)
{
    return WebServiceUtil::getSoapMessage(service.endpoint(), call.method, call.params).toUtf8();
}

ProbeClients::Timed ProbeClients::call(
    const ServiceInstance &service, const ServiceCall &call, const QByteArray &source)
{
    QElapsedTimer timer;
    timer.start();
    LoopbackClient client(service.port(), source);
    Timed timed;
    if (client.send(withLength(envelope(service, call))))
        timed.answer = client.readAnswer(30000);
    timed.micros = timer.nsecsElapsed() / 1000;
    return timed;
}

ProbeClients::Timed ProbeClients::send(
    const ServiceInstance &service, const QByteArray &request, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    LoopbackClient client(service.port());
    Timed timed;
    client.send(request, timeoutMs);
    timed.answer = client.readAnswer(timeoutMs);
    timed.micros = timer.nsecsElapsed() / 1000;
    return timed;
}

bool ProbeClients::accepted(const HttpAnswer &answer)
{
    return ServiceOperations::loginResult(AnswerDecoder::decryptedReturn(answer.body)).accepted;
}

std::int64_t ProbeClients::peakMemoryKiB(qint64 pid)
{
    return statusField(pid, "VmHWM:");
}

std::int64_t ProbeClients::memoryKiB(qint64 pid)
{
    return statusField(pid, "VmRSS:");
}

ProbeClients::Attack::Attack(int port, int sockets, QByteArray opening, QByteArray drip, int intervalMs)
    : m_thread([=, this] { run(port, sockets, opening, drip, intervalMs); })
{ }

ProbeClients::Attack::~Attack()
{
    m_stop = true;
    m_thread.join();
}

void ProbeClients::Attack::run(
    int port, int sockets, const QByteArray &opening, const QByteArray &drip, int intervalMs)
{
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    clients.resize(std::size_t(sockets));
    while (!m_stop) {
        for (auto &client : clients) {
            if (client && !client->isClosed()) {
                if (!drip.isEmpty())
                    client->send(drip, 100);
                continue;
            }
            m_reopened += client ? 1 : 0;
            client = std::make_unique<LoopbackClient>(port, "127.0.0.30");
            client->send(opening, 100);
        }
        for (int waited = 0; waited < intervalMs && !m_stop; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ProbeClients::Flood::Flood(
    const ServiceInstance &service, int threads, const ServiceCall &call, const QByteArray &source)
{
    const QByteArray body = envelope(service, call);
    const QByteArray request = LoopbackClient::request(
        "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n", body);
    const int port = service.port();
    for (int i = 0; i < threads; ++i) {
        // A connection per call, closed by the service first, so the ports of this side are
        // not held in TIME_WAIT; a kept-alive one would also measure the holding of workers.
        m_threads.emplace_back([=, this] {
            while (!m_stop) {
                LoopbackClient client(port, source);
                if (client.send(request, 5000) && client.readAnswer(15000).status != 0)
                    ++m_sent;
            }
        });
    }
}

ProbeClients::Flood::~Flood()
{
    m_stop = true;
    for (std::thread &thread : m_threads)
        thread.join();
}
