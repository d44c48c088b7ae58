#pragma once

#include "ClientConnection.h"

#include <cstddef>
#include <string>

// The plain socket calls the connection hub needs, with their address handling.
namespace Sockets {

// A non-blocking listening socket on host:port (port 0: a free one), or -1. `boundPort` gets
// the port it listens on.
int listenOn(const std::string &host, int port, int *boundPort);
// Both ends of an accepted connection, as numeric addresses.
Peer peerOf(int fd);
// Raises the open-file limit towards `wanted` descriptors as far as the hard limit allows;
// gives the number now allowed.
std::size_t allowDescriptors(std::size_t wanted);

} // namespace Sockets
