/*
 * Carries a suggestion's three texts to a store that only borrows its connection, which must
 * outlive it.
 */
#pragma once

#include "StoreConnection.h"

#include <QString>

struct Suggestion
{
    QString opPhone;
    QString suggestType;
    QString suggestContent;
};

class SuggestionStore
{
public:
    explicit SuggestionStore(StoreConnection &connection)
        : m_connection(connection)
    { }

    void add(const Suggestion &suggestion);

private:
    StoreConnection &m_connection;
};
