#pragma once

#include "StoreSession.h"

#include <QString>

struct Suggestion
{
    QString opPhone;
    QString suggestType;
    QString suggestContent;
};

class SuggestionRepository
{
public:
    explicit SuggestionRepository(StoreSession &connection)
        : m_connection(connection)
    { }

    void add(const Suggestion &suggestion);

private:
    StoreSession &m_connection;
};
