#pragma once

#include "ClientConnection.h"
#include "WorkerPool.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The network side of the service. One thread accepts connections and moves bytes without ever
// blocking: a request goes to a worker only once it has arrived whole, and the worker's answer
// leaves from here, so slow, idle or silent clients hold a connection slot but never a worker.
// Each connection is held to the deadlines and rates of ServiceLimits.
class ConnectionHub
{
public:
    struct Answer
    {
        std::string bytes; // the whole HTTP answer
        bool keepAlive = false;
    };
    // Answers one complete request, on a worker thread; `last` when the connection closes after it.
    using Handler = std::function<Answer(const std::string &request, const Peer &peer, bool last)>;

    explicit ConnectionHub(Handler handler);
    ~ConnectionHub();
    ConnectionHub(const ConnectionHub &) = delete;
    ConnectionHub &operator=(const ConnectionHub &) = delete;

    // Port 0 picks a free port. False when the address cannot be bound.
    bool bind(const std::string &host, int port);
    int port() const { return m_port; }
    // Runs `task` on a worker every `interval`, the first time as soon as the hub runs.
    void every(std::chrono::seconds interval, std::function<void()> task);

    // Serves until stop(): then accepts nothing more, closes connections without a request being
    // answered, gives the others ServiceLimits::stopGrace, closes the rest and returns.
    bool run();
    // From any thread.
    void stop();
    bool isRunning() const { return m_running; }

private:
    using Clock = ClientConnection::Clock;
    struct Periodic
    {
        std::chrono::seconds interval;
        std::function<void()> task;
        Clock::time_point next;
    };
    struct Finished
    {
        std::uint64_t id;
        Answer answer;
    };

    void acceptAll(Clock::time_point now);
    void makeRoom();
    void onEvent(std::uint64_t id, std::uint32_t events, Clock::time_point now);
    void receive(ClientConnection &connection, Clock::time_point now);
    void advance(ClientConnection &connection, Clock::time_point now);
    void dispatch(ClientConnection &connection, Clock::time_point now);
    void takeFinished(Clock::time_point now);
    void send(ClientConnection &connection, Clock::time_point now);
    void afterAnswer(ClientConnection &connection, Clock::time_point now);
    void refuse(ClientConnection &connection, int status, const char *reason, Clock::time_point now);
    void sweep(Clock::time_point now);
    void beginStop(Clock::time_point now);
    void watch(const ClientConnection &connection, std::uint32_t events);
    void close(std::uint64_t id);
    void releaseInput(std::size_t bytes);

    Handler m_handler;
    WorkerPool m_workers;
    std::size_t m_connectionLimit;
    int m_listener = -1;
    int m_epoll = -1;
    int m_wakeup = -1;
    int m_port = 0;
    std::atomic<bool> m_running = false;
    std::atomic<bool> m_stopRequested = false;
    bool m_stopping = false;
    bool m_acceptPaused = false;
    Clock::time_point m_stopDeadline;
    std::uint64_t m_nextId = 16;
    std::size_t m_bufferedBytes = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<ClientConnection>> m_connections;
    std::vector<Periodic> m_periodic;
    std::mutex m_finishedMutex;
    std::vector<Finished> m_finished;
};
