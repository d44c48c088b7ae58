/*
 * Derives what a bar button shows from its system item. displayTitle(), iconSource() and
 * accessibleName() each switch on that item, so a new one has to be considered in all three; the
 * stored title is shown only for SystemItem::None.
 */
#include "BarButtonItem.h"

#include "ImageResources.h"

BarButtonItem::BarButtonItem(const QString &title, Style style, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_style(style)
{ }

// The title stays empty here because displayTitle() supplies the word. Only Done gets the Done
// style and so counts as prominent; Save, for example, is Bordered.
BarButtonItem::BarButtonItem(SystemItem item, QObject *parent)
    : QObject(parent)
    , m_style(item == SystemItem::Done ? Style::Done : Style::Bordered)
    , m_systemItem(item)
{ }

void BarButtonItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit appearanceChanged();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

QString BarButtonItem::displayTitle() const
{
    switch (m_systemItem) {
    case SystemItem::None:
        return m_title;
    case SystemItem::Done:
        return QStringLiteral("完成");
    case SystemItem::Cancel:
        return QStringLiteral("取消");
    case SystemItem::Edit:
        return QStringLiteral("编辑");
    case SystemItem::Save:
        return QStringLiteral("保存");
    case SystemItem::Add:
    case SystemItem::Search:
    case SystemItem::Trash:
        return {};
    }
    // Reached only for a value outside the enumeration. Without a default label, compilers can
    // warn when a new item is not handled.
    return {};
}

QUrl BarButtonItem::iconSource() const
{
    switch (m_systemItem) {
    case SystemItem::Add:
        return ImageResources::imageUrl(QStringLiteral("toolkit_add.png"));
    case SystemItem::Search:
        return ImageResources::imageUrl(QStringLiteral("toolkit_search.png"));
    case SystemItem::Trash:
        return ImageResources::imageUrl(QStringLiteral("toolkit_trash.png"));
    // None and the word items have no picture; the empty URL says so.
    default:
        return {};
    }
}

QString BarButtonItem::accessibleName() const
{
    switch (m_systemItem) {
    case SystemItem::Add:
        return QStringLiteral("添加");
    case SystemItem::Search:
        return QStringLiteral("搜索");
    case SystemItem::Trash:
        return QStringLiteral("删除");
    // The pictogram items above need spoken words of their own because their displayTitle() is
    // empty; the rest are read as shown.
    default:
        return displayTitle();
    }
}

bool BarButtonItem::isProminent() const
{
    return m_style == Style::Done;
}

void BarButtonItem::trigger()
{
    // Checked here as well, so a press passed on while the button is disabled emits nothing.
    if (m_enabled)
        emit triggered();
}
