#pragma once

#include "HttpExchange.h"

#include <string>

// An answer as it leaves on the wire.
namespace AnswerBytes {

// `packed`: its body gzip-packed (the client asked for it). `head`: the header lines only.
// `keepAlive`: the connection stays open after it.
std::string of(const HttpAnswer &answer, bool packed, bool head, bool keepAlive);
// A refusal after which the connection closes.
HttpAnswer refusal(int status, const std::string &reason);
// The interim answer to "Expect: 100-continue".
inline const char *const interimContinue = "HTTP/1.1 100 Continue\r\n\r\n";

} // namespace AnswerBytes
