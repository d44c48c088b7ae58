#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

// Runs the brisa_app_probe helper as a separate client process.
struct ProbeResult
{
    bool finished = false;
    int exitCode = -1;
    QStringList output; // stdout lines
    QStringList logLines; // stderr lines, "category|message"
};

inline QProcessEnvironment probeEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}|%{message}"));
    return env;
}

inline ProbeResult runProbe(const QStringList &arguments, const QProcessEnvironment &env = probeEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(BRISA_APP_PROBE), arguments);
    ProbeResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    result.logLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return result;
}

inline qsizetype countLogLines(const ProbeResult &result, const QString &category)
{
    const QString prefix = category + QLatin1Char('|');
    return std::count_if(result.logLines.cbegin(), result.logLines.cend(),
        [&](const QString &line) { return line.startsWith(prefix); });
}
