#pragma once

#include <QUrl>

// Hands a URL (web address, "sms://", "tel://") to the system.
class UrlOpener
{
public:
    // Whether the system took the URL.
    static bool openURL(const QUrl &url);
};
