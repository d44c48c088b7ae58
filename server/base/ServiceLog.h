#pragma once

#include <QByteArray>
#include <QString>

// The service's log on standard error: every line starts with its UTC time (ISO 8601, with
// milliseconds), then the category and the message.
namespace ServiceLog {

void install();
// The UTC time as the log lines start with it.
QByteArray timeNow();
// A line of the running service's own on standard output (ready, demo data, stopped), timed
// like the log; readers find their text after the time.
void announce(const QString &text);

} // namespace ServiceLog
