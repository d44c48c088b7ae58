#pragma once

#include "ServiceOperations.h"

#include <QString>

#include <memory>
#include <optional>

namespace httplib {
class Client;
} // namespace httplib

// One keep-alive connection to the service that sends calls exactly as the client builds them
// (its envelope and cipher) and decodes the answers the way the client does.
class WireClient
{
public:
    WireClient(int port, const QString &endpoint);
    ~WireClient();
    WireClient(const WireClient &) = delete;
    WireClient &operator=(const WireClient &) = delete;

    struct Answer
    {
        bool answered = false; // an HTTP answer arrived
        int httpStatus = 0;
        std::optional<QString> decrypted; // the return text, as the client reads it
        QString failure; // why there was no answer
    };
    Answer call(const ServiceCall &call);

    // Bounds of a single call; the run's time limit relies on them.
    static constexpr int connectTimeoutSeconds = 3;
    static constexpr int transferTimeoutSeconds = 10;

private:
    std::unique_ptr<httplib::Client> m_http;
    QString m_endpoint;
};
