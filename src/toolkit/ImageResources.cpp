/*
 * Turns an image name into a "qrc:/brisa/images/…" URL or a QImage loaded from the same folder; an
 * empty name gives an empty URL or a null image.
 */
#include "ImageResources.h"

QUrl ImageResources::imageUrl(const QString &name)
{
    if (name.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc") + QLatin1String(resourceFolder) + name);
}

QImage ImageResources::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    return QImage(QLatin1String(resourceFolder) + name);
}
