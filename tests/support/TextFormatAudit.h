#pragma once

#include "BrisaViews.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QStringList>

// Looks at a live Qt Quick tree the way markup would reach it: every item that has a text
// format (Text, TextEdit and whatever derives from them: labels of the controls, placeholders,
// delegates) is found by that property, wherever it lies and whether it is visible or not.
namespace TextFormatAudit {

// The file of the Brisa module an item was declared in ("browse/BusiListView.qml"), or "" for
// an item of Qt's own (a control's inner label) or of another module.
inline QString moduleFileOf(const QObject *item)
{
    const QQmlContext *context = QQmlEngine::contextForObject(item);
    const QString url = context ? context->baseUrl().toString() : QString();
    const QString module = BrisaViews::moduleUrl(QString()).toString();
    return url.startsWith(module) ? url.mid(module.size()) : QString();
}

// The items below root whose text would be read as markup (any format but plain text), each
// as "class objectName (file, under parent class): text".
inline QStringList markupReaders(const QQuickItem *root)
{
    QStringList found;
    if (!root)
        return found;
    const QVariant format = root->property("textFormat");
    if (format.isValid() && format.toInt() != Qt::PlainText) {
        const QQuickItem *parent = root->parentItem();
        found << QStringLiteral("%1 \"%2\" (%3, under %4): %5")
                     .arg(QString::fromLatin1(root->metaObject()->className()), root->objectName(),
                         moduleFileOf(root),
                         parent ? QString::fromLatin1(parent->metaObject()->className()) : QString(),
                         root->property("text").toString());
    }
    for (const QQuickItem *child : root->childItems())
        found << markupReaders(child);
    return found;
}

// The QML types (file names without ".qml") an object is an instance of, the types it derives
// from included: "FormCaption" and "PlainText" for a form's caption.
inline QSet<QString> typesOf(const QObject *object)
{
    QSet<QString> types;
    for (const QMetaObject *meta = object ? object->metaObject() : nullptr; meta; meta = meta->superClass()) {
        const QString className = QString::fromLatin1(meta->className());
        const qsizetype marker = className.indexOf(QLatin1String("_QMLTYPE_"));
        if (marker > 0)
            types.insert(className.left(marker));
    }
    return types;
}

// The QML types of root and every item below it.
inline QSet<QString> typesIn(const QQuickItem *root)
{
    QSet<QString> types = typesOf(root);
    if (root) {
        for (const QQuickItem *child : root->childItems())
            types.unite(typesIn(child));
    }
    return types;
}

// The type of every .qml file of the module that makes items (all but the Theme singleton).
inline QSet<QString> moduleItemTypes()
{
    const QString root = QStringLiteral(":/qt-project.org/imports/Brisa/");
    QSet<QString> types;
    QDirIterator it(root, { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString type = QFileInfo(it.next()).completeBaseName();
        if (type != u"Theme")
            types.insert(type);
    }
    return types;
}

} // namespace TextFormatAudit
