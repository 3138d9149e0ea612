#pragma once
// The SQL that the selector's queries are written in: the same query reads differently where an
// engine gives a character a meaning of its own (PostgreSQL's backslash in like, SQLite's cap on
// a like pattern) or lacks a function.

#include "platform/db/Connection.h"

namespace brelux {

enum class SqlDialect {
    SQLite,
    PostgreSQL,
    Other,  // an ODBC data source: the server behind it is not known
};

inline SqlDialect dialectOf(const platform::db::Connection& connection) {
    switch (connection.provider()) {
        case platform::db::Provider::SQLite:
            return SqlDialect::SQLite;
        case platform::db::Provider::PostgreSQL:
            return SqlDialect::PostgreSQL;
        case platform::db::Provider::Odbc:
            break;
    }
    return SqlDialect::Other;
}

}  // namespace brelux
