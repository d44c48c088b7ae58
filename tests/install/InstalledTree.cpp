#include "InstalledTree.h"

#include <QDateTime>
#include <QProcess>
#include <QTimeZone>

namespace InstalledTree {

QString inRoot(const QString &path)
{
    return QStringLiteral(BRISA_INSTALL_SCRATCH "/root") + path;
}

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

Outcome run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        outcome.standardError = process.errorString();
        return outcome;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    outcome.standardError = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QString releaseDate()
{
    const Outcome parsed = run(QStringLiteral("dpkg-parsechangelog"),
        { QStringLiteral("-l"), QStringLiteral(BRISA_CHANGELOG), QStringLiteral("-STimestamp") });
    if (parsed.exitCode != 0)
        return {};
    const qint64 seconds = parsed.standardOutput.trimmed().toLongLong();
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace InstalledTree
