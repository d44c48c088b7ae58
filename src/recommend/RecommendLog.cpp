/*
 * Defines the logging category under which recommendation answers are written.
 */
#include "RecommendLog.h"

Q_LOGGING_CATEGORY(lcRecommend, "brisa.recommend")
