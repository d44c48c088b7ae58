#pragma once

#include <cstddef>

// What the edge asks of the process's sockets beyond Asio.
namespace Sockets {

// Raises the open-file limit towards `wanted` descriptors as far as the hard limit allows;
// gives the number now allowed.
std::size_t allowDescriptors(std::size_t wanted);

} // namespace Sockets
