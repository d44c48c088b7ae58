#pragma once

#include "ServiceOperations.h"
#include "WebServiceUtil.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// How one call through the client's connection ended.
struct RoundTripOutcome
{
    enum class Ending { Finished, Failed, NoEnding };

    Ending ending = Ending::NoEnding;
    QByteArray responseSOAPData;
    QString errorDescription;

    bool finished() const { return ending == Ending::Finished; }
    // The answer decoded the way every screen decodes it.
    std::optional<QString> decrypted() const;
};

// Calls through the client's own path: SoapConnection on the endpoint of the client settings,
// which the test main points at the running development service.
namespace ServiceRoundTrip {

// Longest wait for a call to end; well above the request's own time-out.
inline constexpr int waitBoundMs = 15000;

RoundTripOutcome run(const ServiceCall &call);
RoundTripOutcome run(const SoapRequest &request);
// The request the client sends for the call.
SoapRequest requestFor(const ServiceCall &call);

// A fresh login token, or empty when the service refuses the login.
QString loginToken(const QString &phone, const QString &password);

// The demo data the service was seeded with, and the catalogue built into it.
QJsonObject demoData();
QJsonObject shippedCatalogue();

} // namespace ServiceRoundTrip
