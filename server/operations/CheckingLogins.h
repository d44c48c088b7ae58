#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>

// The logins of each address group being checked in this instance at once. Before any of them
// has failed, a burst of logins from one address would all be checked: so one from an address
// its agent has not logged in from lately takes a turn here, as many at a time as the address
// has free failures, and the rest wait for a turn, then look again at what the ones before them
// left in the store. Logins sent all at once then get no more checks than logins sent in turn.
class CheckingLogins
{
public:
    enum class Turn { AtOnce, AfterWaiting, None };

    CheckingLogins(int mostAtOnce, int mostWaiting);

    // A turn for the group, waiting up to `wait`; every turn but None must be given back.
    Turn enter(const QString &group, std::chrono::milliseconds wait);
    void leave(const QString &group);

private:
    const int m_mostAtOnce;
    const int m_mostWaiting;
    int m_waiting = 0;
    QHash<QString, int> m_checking;
    std::mutex m_mutex;
    std::condition_variable m_left;
};
