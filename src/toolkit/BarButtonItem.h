#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// A button of a navigation bar: either a titled button or one of the toolkit's system
// items (a fixed word or pictogram). Pressing it emits triggered().
class BarButtonItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY appearanceChanged)
    Q_PROPERTY(Style style READ style NOTIFY appearanceChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY appearanceChanged)
    Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY appearanceChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY appearanceChanged)
    Q_PROPERTY(bool prominent READ isProminent NOTIFY appearanceChanged)

public:
    enum class Style { Plain, Bordered, Done };
    Q_ENUM(Style)
    enum class SystemItem { None, Done, Cancel, Edit, Save, Add, Search, Trash };
    Q_ENUM(SystemItem)

    BarButtonItem(const QString &title, Style style, QObject *parent = nullptr);
    explicit BarButtonItem(SystemItem item, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Style style() const { return m_style; }
    SystemItem systemItem() const { return m_systemItem; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // What the bar shows: the title, or the system item's word; pictogram items show an icon.
    QString displayTitle() const;
    QUrl iconSource() const;
    QString accessibleName() const;
    bool isProminent() const;

    // The user pressed the button (the view calls this).
    Q_INVOKABLE void trigger();

signals:
    void triggered();
    void appearanceChanged();
    void enabledChanged();

private:
    QString m_title;
    Style m_style = Style::Bordered;
    SystemItem m_systemItem = SystemItem::None;
    bool m_enabled = true;
};
