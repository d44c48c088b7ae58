#pragma once

// The service's log on standard error: every line starts with its UTC time (ISO 8601, with
// milliseconds), then the category and the message.
namespace ServiceLog {

void install();

} // namespace ServiceLog
