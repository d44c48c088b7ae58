#pragma once

#include <QString>

#include <optional>

// Which client addresses count as one client: an IPv4 address alone (/32), and an IPv6 address
// by its first 64 bits (/64), since one host or home network is handed a whole /64 and can pick
// any address in it. An IPv4 address written as IPv6 (::ffff:a.b.c.d) is that IPv4 address.
namespace AddressGroup {

// The address in its canonical text, or absent when the text is not an IP address.
std::optional<QString> canonical(const QString &address);
// The group's name: "a.b.c.d" or "x:x:x:x::/64". Text that is no address names a group of its own.
QString of(const QString &address);

} // namespace AddressGroup
