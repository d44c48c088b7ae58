#include "AddressGroup.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

std::string addressGroup(const std::string &address)
{
    std::array<unsigned char, 16> bytes {};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1)
        return address;
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
        return address;
    const bool mappedV4 = bytes[10] == 0xff && bytes[11] == 0xff
        && std::all_of(bytes.begin(), bytes.begin() + 10, [](unsigned char b) { return b == 0; });
    if (mappedV4) {
        std::array<char, INET_ADDRSTRLEN> text {};
        inet_ntop(AF_INET, bytes.data() + 12, text.data(), text.size());
        return text.data();
    }
    std::array<char, 32> prefix {};
    std::snprintf(prefix.data(), prefix.size(), "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0],
        bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    return prefix.data();
}
