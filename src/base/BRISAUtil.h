#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>

class AlertView;
class QObject;
class NetworkStatusMonitor;

// Helpers every screen shares: theme colours, date texts in local time, and the client's and
// the catalogue's versions.
class BRISAUtil
{
public:
    static QColor navigationBarBgColor();
    static QColor bgGrayColor();

    // "yyyy-MM-dd" of the given moment in local time.
    static QString formatToStdDate(const QDateTime &date);
    // "yyyyMM" of the calendar month before the current one.
    static QString lastMonth();
    // "yyyyMM" of the current month.
    static QString thisMonth();
    // "yyyyMMddHHmm" of the current minute, the form of a catalogue data version.
    static QString getTimeStamp();

    // The stored catalogue data version, or that of the catalogue shipped with the client.
    static QString getDataVersion();
    static QString getAppVersion();

    // The standard message alert, already shown: the title ("提示" when null), the message and
    // a single "确定" button that only closes it. The screen overlays own it.
    static AlertView *showAlertDialog(const QString &title, const QString &message);
    // The progress alert, already shown: the message as title, a spinner, no buttons. The caller
    // closes it with dismissWithClickedButtonIndex(0, true); keep it in a QPointer. It also
    // closes by itself when `requestOwner` (whoever owns the request it stands for) is
    // destroyed, since no answer can come to dismiss it then.
    static AlertView *showHUD(const QString &message, QObject *requestOwner);

    // Starts the process's network-status monitor: from then on every reported route change
    // shows a status alert. Later calls do nothing.
    static void checkNetWork();
    // The status alert for the monitor's current route.
    static void updateAvailability(NetworkStatusMonitor *monitor);

    static constexpr const char *shippedDataVersion = "201210261800";

    // Replaces the current time for tests; resetClockForTesting() restores the system clock.
    static void setClockForTesting(std::function<QDateTime()> clock);
    static void resetClockForTesting();
};
