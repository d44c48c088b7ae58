// The brisa client: the options, then the application and its delegate, then the main loop.
#include "BrisaViews.h"
#include "ClientOptions.h"
#include "ClientSettings.h"
#include "ReleaseLogRules.h"
#include "brisa_nordoAppDelegate.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    installReleaseLogRules();
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    QGuiApplication::setApplicationVersion(ClientSettings::appVersion());
    // Before the GUI application, which needs a display: --help and --version answer without one.
    if (const std::optional<int> answered = ClientOptions::answer(argc, argv))
        return *answered;
    QGuiApplication application(argc, argv);
    // The shell finds the installed desktop entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRISA_APP_ID));
    BrisaViews::initialize();

    brisa_nordoAppDelegate delegate;
    if (!delegate.application(&application, {}))
        return 1;
    return QGuiApplication::exec();
}
