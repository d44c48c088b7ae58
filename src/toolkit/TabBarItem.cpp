/*
 * Stores a tab's title, image name and tag, and builds the image URL on request.
 */
#include "TabBarItem.h"

#include "ImageResources.h"

TabBarItem::TabBarItem(const QString &title, const QString &image, int tag, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_image(image)
    , m_tag(tag)
{ }

QUrl TabBarItem::imageSource() const
{
    return ImageResources::imageUrl(m_image);
}
