// Release builds keep the brisa.* debug lines quiet by default. The rule is installed
// through setFilterRules, so QT_LOGGING_RULES and QT_LOGGING_CONF still override it.
#pragma once

#include <QLoggingCategory>

inline void installReleaseLogRules()
{
#ifdef BRISA_QUIET_DEBUG_LOG
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
#endif
}
