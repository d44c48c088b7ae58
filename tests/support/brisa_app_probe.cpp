// A small client process for the tests: runs credential store calls and reads settings as a
// separate process would, one command after the other, printing one line per result.
//   save KEY VALUE | save-absent KEY | load KEY | delete KEY | endpoint
#include "ClientSettings.h"
#include "KeyChainUtil.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void printLine(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    while (!args.isEmpty()) {
        const QString command = args.takeFirst();
        const int needed = command == u"save" ? 2 : (command == u"endpoint" || command == u"keeps" ? 0 : 1);
        if (args.size() < needed) {
            std::fprintf(stderr, "missing arguments for %s\n", qPrintable(command));
            return 2;
        }
        if (command == u"save") {
            const QString key = args.takeFirst();
            KeyChainUtil::save(key, args.takeFirst());
        } else if (command == u"save-absent") {
            KeyChainUtil::save(args.takeFirst(), std::nullopt);
        } else if (command == u"load") {
            const QString key = args.takeFirst();
            const std::optional<QString> value = KeyChainUtil::load(key);
            printLine(value ? key + QLatin1Char('=') + *value : key + QLatin1String(" absent"));
        } else if (command == u"delete") {
            KeyChainUtil::deleteValue(args.takeFirst());
        } else if (command == u"keeps") {
            printLine(KeyChainUtil::keepsValuesAcrossRuns() ? QStringLiteral("kept across runs")
                                                            : QStringLiteral("this run only"));
        } else if (command == u"endpoint") {
            printLine(ClientSettings::serviceEndpointURL());
        } else {
            std::fprintf(stderr, "unknown command %s\n", qPrintable(command));
            return 2;
        }
    }
    // Saves and deletes reach the store once the main loop ends, and this helper runs none.
    KeyChainUtil::waitForWrites();
    return 0;
}
