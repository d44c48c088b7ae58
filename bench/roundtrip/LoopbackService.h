#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// brisa-service on a free loopback port, seeded with the demo data in a fresh folder, with the
// lowest password work factor so that hashing does not hide the round trip. Stopped with the object.
class LoopbackService
{
public:
    LoopbackService() = default;
    ~LoopbackService();
    LoopbackService(const LoopbackService &) = delete;
    LoopbackService &operator=(const LoopbackService &) = delete;

    // Waits until it listens; false with the reason in errorText() when it does not come up.
    bool start();

    QString endpoint() const { return m_endpoint; }
    QString errorText() const { return m_error; }

    // The demo agent the service registers.
    static QString demoPhone();
    static QString demoPassword();

private:
    QTemporaryDir m_scratch;
    QProcess m_process;
    QString m_endpoint;
    QString m_error;
};
