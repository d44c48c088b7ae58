/*
 * Filters the application's events for input method queries that ask a QQuickTextEdit for its
 * enter key type, and answers those in the item's place. Other events pass through unchanged.
 */
#include "TextEditEnterKey.h"

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QQuickItem>

void TextEditEnterKey::install()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->findChild<TextEditEnterKey *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new TextEditEnterKey(application));
}

bool TextEditEnterKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::InputMethodQuery || !watched->inherits("QQuickTextEdit"))
        return false;
    auto *query = static_cast<QInputMethodQueryEvent *>(event);
    if (!(query->queries() & Qt::ImEnterKeyType))
        return false;
    const auto *item = static_cast<QQuickItem *>(watched);
    // Returning true below keeps the event from the item, so each other query it carries must be
    // answered here too. Queries are bit flags: bit 3, for example, tests the value 8.
    for (int bit = 0; bit < 32; ++bit) {
        const auto asked = Qt::InputMethodQuery(int(query->queries() & (1u << bit)));
        if (asked && asked != Qt::ImEnterKeyType)
            query->setValue(asked, item->inputMethodQuery(asked));
    }
    // The item base class reads the attached EnterKey.type.
    query->setValue(Qt::ImEnterKeyType, item->QQuickItem::inputMethodQuery(Qt::ImEnterKeyType));
    query->accept();
    return true;
}
