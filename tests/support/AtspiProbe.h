#pragma once

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

// A screen reader's view of this process's window over the real AT-SPI bus: atspi_probe.py
// (pyatspi, Debian's python3) runs beside the test for the whole run and, at each stop, walks
// the tree the bridge serves and lists what a reader would miss. The test's event loop keeps
// running while it walks, since the bridge answers on the main thread.
class AtspiProbe
{
public:
    // Whether the test runs on a desktop with an accessibility bus (scripts/with-a11y-desktop).
    static bool wanted() { return qEnvironmentVariableIsSet("BRISA_A11Y_DESKTOP"); }

    bool start(const QString &script)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"),
            { script, QString::number(QCoreApplication::applicationPid()) });
        const QString first = readLine(30000);
        if (first == QLatin1String("ready"))
            return true;
        m_error = QStringLiteral("the probe did not find the window on the bus: %1 %2")
                      .arg(first, QString::fromUtf8(m_process.readAllStandardError()));
        return false;
    }

    void stop()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    // What a reader would miss at this stop; empty when all is well. `tree` gets the shown
    // nodes, one a line.
    QStringList audit(const QString &stop, QStringList *tree = nullptr)
    {
        m_process.write(QStringLiteral("audit %1\n").arg(stop).toUtf8());
        const QString line = readLine(60000);
        const QJsonObject answer = QJsonDocument::fromJson(line.toUtf8()).object();
        if (answer.isEmpty())
            return { QStringLiteral("no answer from the probe: ") + line
                + QString::fromUtf8(m_process.readAllStandardError()) };
        QStringList faults;
        for (const auto &fault : answer.value(QStringLiteral("faults")).toArray())
            faults << fault.toString();
        if (tree) {
            for (const auto &value : answer.value(QStringLiteral("tree")).toArray()) {
                const QJsonObject node = value.toObject();
                QStringList extents;
                for (const auto &number : node.value(QStringLiteral("extents")).toArray())
                    extents << QString::number(number.toInt());
                *tree << QString(qsizetype(node.value(QStringLiteral("depth")).toInt()) * 2, u' ')
                        + node.value(QStringLiteral("role")).toString() + QStringLiteral(" '")
                        + node.value(QStringLiteral("name")).toString().simplified() + QStringLiteral("' [")
                        + node.value(QStringLiteral("states")).toVariant().toStringList().join(u',')
                        + QStringLiteral("] ") + extents.join(u',');
            }
        }
        return faults;
    }

    QString lastError() const { return m_error; }

private:
    QString readLine(int timeoutMs)
    {
        // On a timeout the line read is empty, which the callers report.
        static_cast<void>(QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
            timeoutMs));
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_error;
};
