#include "WriterQueue.h"

void WriterQueue::enter()
{
    std::unique_lock lock(m_mutex);
    if (!m_busy && m_waiting.empty()) {
        m_busy = true;
        return;
    }
    Waiter self;
    m_waiting.push_back(&self);
    self.turn.wait(lock, [&] { return self.admitted; });
}

// The store passes straight to the next in line, so nobody arriving meanwhile can overtake.
void WriterQueue::leave()
{
    std::lock_guard lock(m_mutex);
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    Waiter *next = m_waiting.front();
    m_waiting.pop_front();
    next->admitted = true;
    next->turn.notify_one();
}
