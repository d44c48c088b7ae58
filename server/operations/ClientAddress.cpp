#include "ClientAddress.h"

#include "AddressGroup.h"

QString ClientAddress::of(const QString &peer, const QString &forwardedFor, const QString &trustedProxy)
{
    QString from = AddressGroup::canonical(peer).value_or(peer);
    if (trustedProxy.isEmpty() || from != trustedProxy || forwardedFor.trimmed().isEmpty())
        return from;
    const QString last = forwardedFor.section(u',', -1).trimmed();
    // A proxy that forwards something else than an address is taken at its own address.
    return AddressGroup::canonical(last).value_or(from);
}
