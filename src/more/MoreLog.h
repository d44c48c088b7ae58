#pragma once

#include <QLoggingCategory>

// Debug lines of the More tab's screens.
Q_DECLARE_LOGGING_CATEGORY(lcMore)
