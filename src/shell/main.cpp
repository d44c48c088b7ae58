// The brisa client: the application and its delegate, then the main loop.
#include "BrisaViews.h"
#include "ReleaseLogRules.h"
#include "brisa_nordoAppDelegate.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    installReleaseLogRules();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();

    brisa_nordoAppDelegate delegate;
    if (!delegate.application(&application, {}))
        return 1;
    return QGuiApplication::exec();
}
