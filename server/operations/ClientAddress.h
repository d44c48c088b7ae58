#pragma once

#include <QString>

// The address a request comes from. Behind a reverse proxy every request arrives from the proxy,
// which names the client in X-Forwarded-For; that header is believed only from the one proxy the
// service was told to trust, and only its last entry, the one that proxy added (the entries
// before it are whatever the client sent).
namespace ClientAddress {

// `peer` is the socket's remote address, `forwardedFor` every X-Forwarded-For value joined with
// commas (empty when none came), `trustedProxy` the proxy's canonical address or empty for none.
QString of(const QString &peer, const QString &forwardedFor, const QString &trustedProxy);

} // namespace ClientAddress
