#pragma once

#include "SqliteConnection.h"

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
    explicit SuggestionStore(SqliteConnection &connection)
        : m_connection(connection)
    { }

    void add(const Suggestion &suggestion);

private:
    SqliteConnection &m_connection;
};
