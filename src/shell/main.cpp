// The brisa client: the application and its delegate, then the main loop.
#include "BrisaViews.h"
#include "ClientSettings.h"
#include "ReleaseLogRules.h"
#include "brisa_nordoAppDelegate.h"

#include <QCommandLineParser>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    installReleaseLogRules();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    QGuiApplication::setApplicationVersion(ClientSettings::appVersion());
    // The shell finds the installed desktop entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRISA_APP_ID));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("荐宝通: the client of the carrier's sales-agent platform."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application); // --help and --version answer and exit here
    BrisaViews::initialize();

    brisa_nordoAppDelegate delegate;
    if (!delegate.application(&application, {}))
        return 1;
    return QGuiApplication::exec();
}
