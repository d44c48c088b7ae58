#include "HashBudget.h"

#include "PasswordHasher.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace {

constexpr double burstSeconds = 2;

int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&cores));
}

} // namespace

HashBudget::HashBudget(double hashesPerSecond, double reservedShare, int mostWaiting)
    : m_mostWaiting(mostWaiting)
    , m_refilled(Clock::now())
{
    const double rate = std::max(hashesPerSecond, 1.0);
    const double share = std::clamp(reservedShare, 0.0, 1.0);
    for (auto [bucket, part] : { std::pair { &m_reserved, share }, std::pair { &m_rest, 1 - share } }) {
        bucket->rate = rate * part;
        bucket->capacity = std::max(bucket->rate * burstSeconds, 1.0);
        bucket->tokens = bucket->capacity;
    }
}

double HashBudget::measuredRate(int iterations)
{
    // A small hash scaled up: PBKDF2's cost is linear in its iterations.
    const int sample = std::clamp(iterations, 1, 20000);
    const auto start = Clock::now();
    PasswordHasher::spendVerificationWork(QStringLiteral("sample"), sample);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perCore = double(sample) / std::max(seconds, 1e-6) / double(std::max(iterations, 1));
    return perCore * usableCores() / 2;
}

void HashBudget::refill(Clock::time_point now)
{
    const double elapsed = std::chrono::duration<double>(now - m_refilled).count();
    for (Bucket *bucket : { &m_reserved, &m_rest })
        bucket->tokens = std::min(bucket->capacity, bucket->tokens + elapsed * bucket->rate);
    m_refilled = now;
}

bool HashBudget::takeNow(bool clean)
{
    for (Bucket *bucket : { &m_reserved, &m_rest }) {
        if (bucket == &m_reserved && !clean)
            continue;
        if (bucket->tokens >= 1) {
            bucket->tokens -= 1;
            return true;
        }
    }
    return false;
}

double HashBudget::secondsToNext(bool clean) const
{
    const auto wait
        = [](const Bucket &bucket) { return bucket.rate > 0 ? (1 - bucket.tokens) / bucket.rate : 1e9; };
    return clean ? std::min(wait(m_reserved), wait(m_rest)) : wait(m_rest);
}

bool HashBudget::take(bool clean, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    const auto deadline = Clock::now() + std::min(wait, longestWait);
    refill(Clock::now());
    if (takeNow(clean))
        return true;
    if (m_waiting >= m_mostWaiting)
        return false;
    ++m_waiting;
    bool taken = false;
    while (!taken) {
        const auto due = Clock::now()
            + std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(secondsToNext(clean)));
        if (due > deadline)
            break;
        m_changed.wait_until(lock, due);
        refill(Clock::now());
        taken = takeNow(clean);
    }
    --m_waiting;
    return taken;
}
