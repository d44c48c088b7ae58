#include "ServiceLog.h"

#include <QDateTime>
#include <QString>

#include <cstdio>
#include <mutex>

namespace {

const char *levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return " debug";
    case QtInfoMsg:
        return "";
    case QtWarningMsg:
        return " warning";
    case QtCriticalMsg:
        return " critical";
    case QtFatalMsg:
        return " fatal";
    }
    return "";
}

void writeLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static std::mutex lineMutex;
    const QByteArray time = ServiceLog::timeNow();
    const QByteArray text = message.toUtf8();
    {
        // Request workers log at the same time; lines must not mix.
        std::lock_guard lock(lineMutex);
        std::fprintf(stderr, "%s %s%s: %s\n", time.constData(),
            context.category ? context.category : "default", levelText(type), text.constData());
        std::fflush(stderr);
    }
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

QByteArray ServiceLog::timeNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
}

void ServiceLog::announce(const QString &text)
{
    std::fprintf(stdout, "%s %s\n", timeNow().constData(), qUtf8Printable(text));
    std::fflush(stdout);
}

void ServiceLog::install()
{
    qInstallMessageHandler(writeLine);
}
