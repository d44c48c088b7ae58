#pragma once

#include <string>

// What the two SQL dialects write differently in the one schema both back-ends hold.
struct SchemaDialect
{
    const char *blob; // a byte string
    const char *integer64; // a 64-bit integer column
    const char *rowKey; // an integer primary key the database numbers by itself
    // An extra column of login_tokens that numbers its rows, for a database that does not by itself.
    const char *tokenRowNumber;

    static const SchemaDialect sqlite;
    static const SchemaDialect postgres;
};

// The service's tables, in the dialect given: run once on an empty database.
std::string schemaSql(const SchemaDialect &dialect);
