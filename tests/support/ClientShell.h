#pragma once

#include "brisa_nordoAppDelegate.h"
#include "support/ShellDriver.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The client as start-up builds it, in its real window offscreen, driven through a
// ShellDriver. Its data folder is a fresh one of its own (DataFolder::Fresh), made before the
// client starts, or whatever XDG_DATA_HOME the process already has (DataFolder::Process).
class ClientShell
{
public:
    enum class DataFolder { Fresh, Process };

    ~ClientShell() { stop(); }

    // Starts the client; `prepare` runs first, with the data folder in place. False, with
    // lastError(), when the window does not come up with its first screen.
    bool start(DataFolder folder = DataFolder::Fresh, const std::function<void()> &prepare = {})
    {
        stop();
        if (folder == DataFolder::Fresh) {
            m_data = std::make_unique<QTemporaryDir>();
            if (!m_data->isValid())
                return fail(QStringLiteral("no data folder"));
            qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
        }
        if (prepare)
            prepare();
        m_delegate = std::make_unique<brisa_nordoAppDelegate>();
        if (!m_delegate->application(qGuiApp, {}))
            return fail(QStringLiteral("the start-up failed"));
        m_driver = std::make_unique<ShellDriver>(*m_delegate);
        return m_driver->waitUntilShown() || fail(m_driver->lastError());
    }

    void stop()
    {
        m_driver.reset();
        m_delegate.reset();
        m_data.reset();
    }

    bool isRunning() const { return m_delegate != nullptr; }
    ShellDriver &app() const { return *m_driver; }
    brisa_nordoAppDelegate &delegate() const { return *m_delegate; }
    QString lastError() const { return m_error; }

private:
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<brisa_nordoAppDelegate> m_delegate;
    std::unique_ptr<ShellDriver> m_driver;
    QString m_error;
};
