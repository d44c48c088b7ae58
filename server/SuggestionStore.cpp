/*
 * Inserts each suggestion as one row through the connection's write(), with the time read before
 * the work is handed over, so waiting for the store does not shift it.
 */
#include "SuggestionStore.h"

#include "AgentStore.h"

void SuggestionStore::add(const Suggestion &suggestion)
{
    const QString receivedAt = AgentStore::nowText();
    m_connection.write([&](StoreConnection &db) {
        db.prepare("INSERT INTO suggestions (op_phone, suggest_type, suggest_content, received_at)"
                   " VALUES (?1, ?2, ?3, ?4)")
            ->bind(1, suggestion.opPhone)
            .bind(2, suggestion.suggestType)
            .bind(3, suggestion.suggestContent)
            .bind(4, receivedAt)
            .run();
    });
}
