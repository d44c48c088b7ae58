#include "AddressGroup.h"

#include <arpa/inet.h>

#include <array>
#include <cstring>

namespace {

struct Parsed
{
    bool v6 = false;
    std::array<unsigned char, 16> bytes {};
};

std::optional<Parsed> parse(const QString &address)
{
    const QByteArray text = address.trimmed().toLatin1();
    // A zone ("fe80::1%eth0") names the interface, not another host.
    const QByteArray withoutZone = text.left(text.indexOf('%') < 0 ? text.size() : text.indexOf('%'));
    Parsed parsed;
    if (inet_pton(AF_INET, withoutZone.constData(), parsed.bytes.data()) == 1)
        return parsed;
    if (inet_pton(AF_INET6, withoutZone.constData(), parsed.bytes.data()) != 1)
        return std::nullopt;
    static constexpr std::array<unsigned char, 12> mappedPrefix { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };
    if (std::memcmp(parsed.bytes.data(), mappedPrefix.data(), mappedPrefix.size()) == 0) {
        std::memmove(parsed.bytes.data(), parsed.bytes.data() + 12, 4);
        return parsed;
    }
    parsed.v6 = true;
    return parsed;
}

QString text(const Parsed &parsed)
{
    std::array<char, INET6_ADDRSTRLEN> buffer {};
    inet_ntop(parsed.v6 ? AF_INET6 : AF_INET, parsed.bytes.data(), buffer.data(), buffer.size());
    return QString::fromLatin1(buffer.data());
}

} // namespace

std::optional<QString> AddressGroup::canonical(const QString &address)
{
    const auto parsed = parse(address);
    if (!parsed)
        return std::nullopt;
    return text(*parsed);
}

QString AddressGroup::of(const QString &address)
{
    auto parsed = parse(address);
    if (!parsed)
        return address;
    if (!parsed->v6)
        return text(*parsed);
    std::fill(parsed->bytes.begin() + 8, parsed->bytes.end(), 0);
    return text(*parsed) + QStringLiteral("/64");
}
