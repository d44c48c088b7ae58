/*
 * Defines the category lcMore; logging filter rules address it as brisa.more.
 */
#include "more/MoreLog.h"

Q_LOGGING_CATEGORY(lcMore, "brisa.more")
