#include "ClientOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

struct QtOption
{
    const char *name;
    const char *valueName; // nullptr: the option takes no value
    const char *description;
};

// The options QGuiApplication and its platform plugins read from the command line.
constexpr QtOption qtGuiOptions[] = {
    { "platform", "platformName[:options]", "QPA plugin (xcb, wayland, offscreen, ...)." },
    { "platformpluginpath", "path", "Path to the platform plugins." },
    { "platformtheme", "theme", "Platform theme." },
    { "plugin", "plugin", "Additional plugins to load, can be specified multiple times." },
    { "qwindowgeometry", "geometry", "Window geometry for the main window, using the X11-syntax." },
    { "qwindowicon", "icon", "Default window icon." },
    { "qwindowtitle", "title", "Title of the first window." },
    { "reverse", nullptr, "Sets the application's layout direction to right to left." },
    { "session", "session", "Restores the application from an earlier session." },
    { "display", "display", "Display name, overrides $DISPLAY (X11)." },
    { "geometry", "geometry", "Window geometry for the main window (X11)." },
    { "title", "title", "Title of the first window (X11)." },
    { "icon", "icon", "Default window icon (X11)." },
    { "name", "name", "Resource name of the application (X11)." },
    { "visual", "visual", "X visual (X11)." },
    { "nograb", nullptr, "Never grab the mouse or keyboard (X11)." },
    { "dograb", nullptr, "Allow grabbing the mouse or keyboard (X11)." },
    { "testability", nullptr, "Loads the testability plugin." },
    { "qmljsdebugger", "port:PORT[,block]", "Starts the QML debugger." },
};

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text), stream);
    std::fflush(stream);
}

} // namespace

namespace ClientOptions {

std::optional<int> answer(int argc, char *argv[])
{
    const QStringList arguments = argumentsOf(argc, argv);
    const QString program = QCoreApplication::applicationName();
    QCommandLineParser parser;
    // Qt's options are single-dash words; so are ours then, -h and -v included.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("荐宝通: the client of the carrier's sales-agent platform."));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?") },
        QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption helpAll(
        QStringLiteral("help-all"), QStringLiteral("Displays help including Qt specific options."));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(helpAll);
    parser.addOption(version);
    const bool listQtOptions
        = arguments.contains(QStringLiteral("--help-all")) || arguments.contains(QStringLiteral("-help-all"));
    for (const QtOption &qt : qtGuiOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description));
        if (qt.valueName)
            option.setValueName(QString::fromLatin1(qt.valueName));
        if (!listQtOptions)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // The client takes no arguments besides the options.
    const bool parsed = parser.parse(arguments);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString problem = parsed
            ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
            : parser.errorText();
        print(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program, problem));
        return 1;
    }
    if (parser.isSet(help) || parser.isSet(helpAll)) {
        // The help names the program as it was started.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), arguments.value(0, program));
        print(stdout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, program + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    return std::nullopt;
}

} // namespace ClientOptions
