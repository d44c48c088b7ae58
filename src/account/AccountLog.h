#pragma once

#include <QLoggingCategory>

// Debug lines of the account tab's screens.
Q_DECLARE_LOGGING_CATEGORY(lcAccountScreens)
