#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

// Lets one writer at a time into the store, in the order they arrived. A waiting writer sleeps
// until its turn and is handed the store the moment the one before it leaves, so a write waits
// exactly as long as the writes queued before it take, with no polling and no herd of wake-ups.
class WriterQueue
{
public:
    void enter();
    void leave();

private:
    struct Waiter
    {
        std::condition_variable turn;
        bool admitted = false;
    };

    std::mutex m_mutex;
    bool m_busy = false;
    std::deque<Waiter *> m_waiting;
};
