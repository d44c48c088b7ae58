/*
 * Hands out the build's constants as Qt types and chooses the service endpoint. The environment
 * variable wins when it is set and passes isValidEndpoint(); otherwise the built value is used,
 * without being put through that check.
 */
#include "ClientSettings.h"

#include "ClientSettingsValues.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSettings, "brisa.settings")

namespace {

QString resolveEndpoint()
{
    QString built = QString::fromUtf8(BuildSettings::serviceEndpointURL);
    // qgetenv() gives an empty array both for an unset variable and for one set to nothing, so
    // either keeps the built endpoint without a warning.
    const QByteArray override = qgetenv(ClientSettings::endpointOverrideVariable);
    if (override.isEmpty())
        return built;
    QString candidate = QString::fromUtf8(override);
    if (!ClientSettings::isValidEndpoint(candidate)) {
        qCWarning(lcSettings, "%s ignored: not an http(s) URL with path %s",
            ClientSettings::endpointOverrideVariable, ClientSettings::servicePath);
        return built;
    }
    return candidate;
}

} // namespace

QString ClientSettings::serviceEndpointURL()
{
    // Resolved once: the override stands for the whole run, and warns only once.
    static const QString endpoint = resolveEndpoint();
    return endpoint;
}

bool ClientSettings::isValidEndpoint(const QString &url)
{
    // Strict mode makes a malformed URL invalid, where QUrl's default mode would try to repair it.
    const QUrl parsed(url, QUrl::StrictMode);
    // The path must match exactly, so a trailing slash fails. A port is not looked at and may be
    // present, and QUrl lowercases the scheme, so "HTTP" passes too.
    return parsed.isValid() && (parsed.scheme() == u"http" || parsed.scheme() == u"https")
        && !parsed.host().isEmpty() && parsed.path() == QLatin1String(servicePath) && !parsed.hasQuery()
        && !parsed.hasFragment() && parsed.userInfo().isEmpty();
}

QByteArray ClientSettings::payloadKey()
{
    // The length comes from the terminating zero, so a key cannot contain a zero byte; the same
    // holds for the IV.
    return QByteArray(BuildSettings::payloadKey);
}
QByteArray ClientSettings::payloadIV()
{
    return QByteArray(BuildSettings::payloadIV);
}
QString ClientSettings::smsServiceNumber()
{
    return QString::fromLatin1(BuildSettings::smsServiceNumber);
}
QString ClientSettings::bankRegistrationNumber()
{
    return QString::fromLatin1(BuildSettings::bankRegistrationNumber);
}
QString ClientSettings::hotlineNumber()
{
    return QString::fromLatin1(BuildSettings::hotlineNumber);
}
QString ClientSettings::websiteURL()
{
    return QString::fromUtf8(BuildSettings::websiteURL);
}
QString ClientSettings::reachabilityHost()
{
    return QString::fromUtf8(BuildSettings::reachabilityHost);
}
QString ClientSettings::appVersion()
{
    return QString::fromLatin1(BuildSettings::appVersion);
}
