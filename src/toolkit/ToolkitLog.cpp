/*
 * Defines the log category that UrlOpener writes its warnings to.
 */
#include "ToolkitLog.h"

Q_LOGGING_CATEGORY(lcToolkit, "brisa.toolkit")
