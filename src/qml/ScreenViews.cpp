#include "ScreenViews.h"

#include <QHash>

namespace {

// The views of screen classes added at run time, which name no view of their own.
QHash<const QMetaObject *, QUrl> &addedViews()
{
    static QHash<const QMetaObject *, QUrl> views;
    return views;
}

// The view `type` itself names, not one of its base classes.
QUrl ownView(const QMetaObject &type)
{
    const int index = type.indexOfClassInfo(ScreenViews::classInfoName);
    if (index < type.classInfoOffset())
        return addedViews().value(&type);
    return QUrl(QString::fromUtf8(type.classInfo(index).value()));
}

} // namespace

QUrl ScreenViews::viewFor(const ViewController *screen)
{
    return screen ? viewFor(*screen->metaObject()) : QUrl();
}

QUrl ScreenViews::viewFor(const QMetaObject &screenClass)
{
    for (const QMetaObject *type = &screenClass; type; type = type->superClass()) {
        QUrl view = ownView(*type);
        if (!view.isEmpty())
            return view;
    }
    return {};
}

void ScreenViews::add(const QMetaObject &screenClass, const QUrl &view)
{
    addedViews().insert(&screenClass, view);
}
