#pragma once

#include <optional>

// The client's options, read before the GUI starts, so that --help, --version and a mistyped
// option answer on the terminal of a machine without a display. Qt's own options (-platform,
// -display, ...) are known here and left for the GUI application to take.
namespace ClientOptions {

// The exit code when the options have been answered (help, version, an unknown option); nothing
// when the client should start. The application's name and version must be set already.
std::optional<int> answer(int argc, char *argv[]);

} // namespace ClientOptions
