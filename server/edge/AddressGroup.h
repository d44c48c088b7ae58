#pragma once

#include <string>

// The unit a client's share is counted in: an IPv4 address (/32), or the /64 network of an IPv6
// address, since one subscriber is given a whole /64. An IPv4 address mapped into IPv6 counts as
// the IPv4 address. Anything that is no address is its own group.
std::string addressGroup(const std::string &address);
