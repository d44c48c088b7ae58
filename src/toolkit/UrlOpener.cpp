/*
 * Rejects invalid URLs before asking the system to open the rest, and logs each failure.
 */
#include "UrlOpener.h"

#include "ToolkitLog.h"

#include <QDesktopServices>

bool UrlOpener::openURL(const QUrl &url)
{
    if (!url.isValid()) {
        qCWarning(lcToolkit, "openURL: not a valid URL");
        return false;
    }
    const bool opened = QDesktopServices::openUrl(url);
    // Logs the scheme only, not the number or address.
    if (!opened)
        qCWarning(lcToolkit, "openURL: the system did not take a %s URL", qPrintable(url.scheme()));
    return opened;
}
