#pragma once

#include "AlertView.h"
#include "ScreenOverlays.h"
#include "support/StoredCredentials.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

// The process's own XDG data and config folders: its own live catalogue and its own default
// applications, apart from every other test that runs at the same time. Set before anything
// reads them.
class PrivateDesktop
{
public:
    PrivateDesktop()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("data/applications"));
        QDir(m_root.path()).mkpath(QStringLiteral("config"));
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    }

    QString dataHome() const { return m_root.filePath(QStringLiteral("data")); }
    QString configHome() const { return m_root.filePath(QStringLiteral("config")); }

    // A desktop entry that takes sms: URLs, made the default for them.
    void installSmsHandler() const
    {
        write(dataHome() + QStringLiteral("/applications/brisa-test-sms.desktop"),
            "[Desktop Entry]\nType=Application\nName=Messages\nExec=true %u\n"
            "MimeType=x-scheme-handler/sms;\n");
        write(configHome() + QStringLiteral("/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/sms=brisa-test-sms.desktop\n");
    }

    void removeSmsHandler() const
    {
        QFile::remove(dataHome() + QStringLiteral("/applications/brisa-test-sms.desktop"));
        QFile::remove(configHome() + QStringLiteral("/mimeapps.list"));
    }

private:
    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir m_root;
};

// Takes every URL the screens hand to the system for the schemes they open, so nothing leaves
// the test.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls()
    {
        for (const QString &scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override
    {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }

private:
    static QStringList schemes()
    {
        return { QStringLiteral("sms"), QStringLiteral("tel"), QStringLiteral("http"),
            QStringLiteral("https") };
    }
};

// What the user sees of an alert.
struct ShownAlert
{
    QString title;
    QString message;
    QStringList buttons;
    int tag = 0;

    static ShownAlert of(const AlertView *alert)
    {
        return { alert->title(), alert->message(), alert->buttonTitles(), alert->tag() };
    }
    bool operator==(const ShownAlert &other) const = default;
};

inline char *toString(const ShownAlert &alert)
{
    return QTest::toString(QStringLiteral("\"%1\" / \"%2\" / [%3] / tag %4")
                               .arg(alert.title, alert.message, alert.buttons.join(u','))
                               .arg(alert.tag));
}

inline AlertView *topAlert(ScreenOverlays &overlays)
{
    const QList<AlertView *> alerts = overlays.shownAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// Upper bound for any wait on a loopback service; never reached when things work.
inline constexpr int serviceWaitMs = 10000;
