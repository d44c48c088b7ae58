/*
 * Defines the logging category under the name that Qt's filter rules match.
 */
#include "AccountLog.h"

Q_LOGGING_CATEGORY(lcAccountScreens, "brisa.account")
