#include "SuggestionRepository.h"

#include "AgentRepository.h"

void SuggestionRepository::add(const Suggestion &suggestion)
{
    const QString receivedAt = AgentRepository::nowText();
    m_connection.write([&](StoreSession &db) {
        db.prepare("INSERT INTO suggestions (op_phone, suggest_type, suggest_content, received_at)"
                   " VALUES (?1, ?2, ?3, ?4)")
            ->bind(1, suggestion.opPhone)
            .bind(2, suggestion.suggestType)
            .bind(3, suggestion.suggestContent)
            .bind(4, receivedAt)
            .run();
    });
}
