#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Image resources ship inside the client under the names the screens use ("tabbar_busi.png").
class ImageResources
{
public:
    static QUrl imageUrl(const QString &name);
    // Null when no resource has that name.
    static QImage imageNamed(const QString &name);
    static constexpr const char *resourceFolder = ":/brisa/images/";
};
