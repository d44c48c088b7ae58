#pragma once

#include <QByteArray>
#include <QString>

// The client's fixed configuration. Values are build constants; only the endpoint may be
// overridden at run time (BRISA_SERVICE_ENDPOINT_URL), for development and tests.
class ClientSettings
{
public:
    static QString serviceEndpointURL();
    static QByteArray payloadKey();
    static QByteArray payloadIV();
    static QString smsServiceNumber();
    static QString bankRegistrationNumber();
    static QString hotlineNumber();
    static QString websiteURL();
    static QString reachabilityHost();
    static QString appVersion();

    // An absolute http or https URL whose path is the service path.
    static bool isValidEndpoint(const QString &url);

    static constexpr const char *endpointOverrideVariable = "BRISA_SERVICE_ENDPOINT_URL";
    static constexpr const char *servicePath = "/intfbrisa/ws/phoneintf";
};
