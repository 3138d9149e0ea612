#pragma once
// The connection string: `name=value` pairs separated by semicolons, whose provider picks the
// engine.
//
//   Provider=SQLite;Data Source=<file>[;Lock Timeout=<ms>]
//   Provider=PostgreSQL;Host=<host>[,<host>...][;Port=<port>[,<port>...]];Database=<name>
//       [;User ID=<user>][;Password=<password>][;Target Session Attrs=<kind>][;Lock Timeout=<ms>]
//       [;Connect Timeout=<s>][;Command Timeout=<s>][;Search Path=<schemas>]
//   Provider=ODBC;<the rest, handed to the ODBC driver manager as it stands>
//       [;Connect Timeout=<s>][;Command Timeout=<s>]
//
// - Names are matched without regard to letter case or blanks ("data source", "DataSource");
//   blanks around names and values are dropped. A value that holds a semicolon, or blanks at its
//   ends, is written in braces: Password={a;b} (a closing brace inside is doubled: }}).
// - Without a Provider the string names an SQLite file (the embedded engine is the default).
// - SQLite: the file must exist. Lock Timeout is how long a statement waits for a lock held by
//   another connection before it fails as busy (default 5000 ms).
// - PostgreSQL: Host (also Server) defaults to localhost, Port to 5432; User ID also reads as
//   User or Uid, Password as Pwd, Database as Initial Catalog. Lock Timeout (default 5000 ms,
//   0 waits forever) is the server's lock_timeout.
// - PostgreSQL host lists: Host may name several servers separated by commas, tried in order;
//   Port then gives one port for all or one per host. Target Session Attrs picks the server by
//   its role, as libpq's target_session_attrs: read-write (the default: the primary), any,
//   read-only, primary, standby or prefer-standby (for programs that only read).
// - PostgreSQL: Search Path (schemas separated by commas, as the server's search_path) names
//   the schemas where unqualified tables are found; it goes with every command, so it holds
//   behind a connection pooler too. Without it the server's own setting applies.
// - PostgreSQL and ODBC: Connect Timeout (seconds, default 15) bounds the opening; Command
//   Timeout (seconds, default 30) bounds the wait for the server's next answer to a command,
//   after which the command fails as timed out (-2147217871). 0 waits forever for either.
// - ODBC: the string without its Provider, Connect Timeout and Command Timeout pairs goes to the
//   driver manager unchanged: Driver={...};Server=..., DSN=...;Uid=...;Pwd=..., FILEDSN=...
//   Lock waits are then the data source's own settings.
// - A NUL character anywhere in the string is refused (-2146825287): client libraries would cut
//   the value there.
// - A name that the provider does not know, a name given twice, a pair without "=", an
//   unterminated brace, an empty string or a bad number is a malformed string (-2146825287);
//   an unknown provider is -2146824582. Descriptions name a position, never a name or a value
//   from the string.

#include "platform/db/Types.h"

#include <QString>
#include <QStringList>

namespace platform::db {

struct ConnectionSettings {
    Provider provider = Provider::SQLite;
    QString file;                                    // SQLite
    QStringList hosts{QStringLiteral("localhost")};  // PostgreSQL
    QList<int> ports{5432};                          // one for all hosts, or one per host
    QString targetSessionAttrs = QStringLiteral("read-write");
    QString database;
    QString user;
    QString password;
    int connectTimeoutSeconds = 15;  // PostgreSQL and ODBC; 0: no limit
    int commandTimeoutSeconds = 30;  // PostgreSQL and ODBC; 0: no limit
    int lockTimeoutMs = 5000;        // SQLite and PostgreSQL
    QString searchPath;              // PostgreSQL; empty: the server's
    QString odbc;                    // ODBC: the string without this layer's pairs
    QStringList secrets;             // every password value the string holds
    QStringList values;              // every value to mask in descriptions (not the figures)
};

// Throws Error (-2146825287 malformed, -2146824582 unknown provider).
ConnectionSettings parseConnectionString(const QString& text);

}  // namespace platform::db
