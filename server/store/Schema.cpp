#include "Schema.h"

#include <initializer_list>
#include <utility>

// SQLite numbers every row by itself (its rowid), which an INTEGER PRIMARY KEY stands for; the
// statements read the tokens' rowid on both back-ends.
const SchemaDialect SchemaDialect::sqlite { "BLOB", "INTEGER", "INTEGER PRIMARY KEY", "" };
const SchemaDialect SchemaDialect::postgres { "BYTEA", "BIGINT",
    "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY", ",\n    rowid BIGINT GENERATED ALWAYS AS IDENTITY" };

namespace {

// Catalogue and hot-list entries keep the imported JSON object text, so answers come back in
// the import's exact shape and order; the columns beside it serve the service's own lookups.
const char *const schemaTemplate = R"sql(
CREATE TABLE agents (
    phone TEXT PRIMARY KEY NOT NULL,
    pwd_salt {blob} NOT NULL,
    pwd_hash {blob} NOT NULL,
    pwd_iterations INTEGER NOT NULL,
    op_name TEXT,
    op_status TEXT,
    op_type TEXT,
    city_name TEXT,
    county_name TEXT,
    channel_name TEXT,
    reg_time TEXT
);
CREATE TABLE login_tokens (
    digest {blob} PRIMARY KEY NOT NULL,
    phone TEXT NOT NULL REFERENCES agents(phone) ON DELETE CASCADE,
    expires_at {integer64} NOT NULL{tokenRowNumber}
);
CREATE INDEX login_tokens_by_phone ON login_tokens(phone);
CREATE INDEX login_tokens_by_expiry ON login_tokens(expires_at);
CREATE TABLE bank_accounts (
    phone TEXT PRIMARY KEY NOT NULL REFERENCES agents(phone) ON DELETE CASCADE,
    user_name TEXT NOT NULL,
    bank_name TEXT NOT NULL,
    bank_account TEXT NOT NULL,
    reg_time TEXT NOT NULL
);
CREATE TABLE recommendations (
    id {rowKey},
    phone TEXT NOT NULL,
    month TEXT NOT NULL,
    customer_number TEXT NOT NULL,
    sub_number TEXT,
    busi_code TEXT,
    family_kind INTEGER,
    succeeded INTEGER NOT NULL,
    received_at TEXT NOT NULL
);
CREATE INDEX recommendations_by_phone_month ON recommendations(phone, month);
CREATE TABLE suggestions (
    id {rowKey},
    op_phone TEXT NOT NULL,
    suggest_type TEXT NOT NULL,
    suggest_content TEXT NOT NULL,
    received_at TEXT NOT NULL
);
CREATE TABLE busi_info (
    position {integer64} PRIMARY KEY,
    busi_code TEXT NOT NULL,
    is_leaf INTEGER NOT NULL,
    entry_json TEXT NOT NULL
);
CREATE INDEX busi_info_by_code ON busi_info(busi_code);
CREATE TABLE busi_hot (
    position {integer64} PRIMARY KEY,
    entry_json TEXT NOT NULL
);
CREATE TABLE publications (
    id {rowKey},
    kind TEXT NOT NULL CHECK (kind IN ('client', 'catalogue', 'hotlist')),
    version TEXT NOT NULL,
    update_content TEXT NOT NULL,
    release_date TEXT NOT NULL
);
)sql";

} // namespace

std::string schemaSql(const SchemaDialect &dialect)
{
    std::string sql = schemaTemplate;
    for (const auto &[field, value] :
        { std::pair { "{blob}", dialect.blob }, { "{integer64}", dialect.integer64 },
            { "{rowKey}", dialect.rowKey }, { "{tokenRowNumber}", dialect.tokenRowNumber } }) {
        const std::string placeholder = field;
        for (auto at = sql.find(placeholder); at != std::string::npos; at = sql.find(placeholder, at))
            sql.replace(at, placeholder.size(), value);
    }
    return sql;
}
