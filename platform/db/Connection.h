#pragma once
// A connection to a database: SQLite file, PostgreSQL server or any ODBC data source, chosen by
// the provider of its connection string, each through the database's own client library.
//
// The connection string: `name=value` pairs separated by semicolons, whose provider picks the
// engine.
//
//   Provider=SQLite;Data Source=<file>[;Lock Timeout=<ms>]
//   Provider=PostgreSQL;Host=<host>[;Port=<port>];Database=<name>[;User ID=<user>]
//       [;Password=<password>][;Lock Timeout=<ms>][;Connect Timeout=<s>][;Command Timeout=<s>]
//   Provider=ODBC;<the rest, handed to the ODBC driver manager as it stands>
//       [;Connect Timeout=<s>][;Command Timeout=<s>]
//
// Without a Provider the string names an SQLite file. The README describes every name.
//
// Every failure raises Error (see Error.h for the numbers). No value of the connection string,
// nor the user name or password given to open(), appears in a failure's description (each is
// masked as ****); this layer writes no log.
//
// Thread: a connection belongs to the thread that opens it: it and its record sets are used on
// that thread only; cancel() and openLike() are the exceptions their comments name. A debug build
// stops with an assertion when another thread runs a command on it.
//
// A lost link (the server went away, or stopped answering) fails the command that met the loss
// with -2146824579; the next command opens the link again with the same settings (through the
// same host list, trying for up to Connect Timeout) and runs. A link that the server closed while
// the connection was idle (PostgreSQL) is opened again before the next command, which then runs.
// A transaction that was open at the loss is not replayed: its commands fail with -2146824579
// until the caller ends it (ROLLBACK succeeds, COMMIT fails, since the server undid the work).

#include "platform/Export.h"
#include "platform/db/Error.h"
#include "platform/db/Types.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace platform::db {

class ConnectionPrivate;

class PLATFORM_EXPORT Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    State state() const;

    const QString& connectionString() const;
    // Throws -2146824583 while the connection is open.
    void setConnectionString(const QString& text);

    CursorLocation cursorLocation() const;
    void setCursorLocation(CursorLocation location);

    // The access mode asked for (0: none); kept as set, the engine's own locking applies.
    int mode() const;
    void setMode(int mode);

    // Opens with the given connection string, or with connectionString() when it is empty. A user
    // name or password given here takes the place of the one in the string (PostgreSQL, ODBC).
    // The options (-1: unspecified) ask for nothing this layer does differently.
    // Throws -2146824583 when already open, and every failure of the string or the engine.
    void open(const QString& connectionString = {}, const QString& user = {},
              const QString& password = {}, int options = -1);
    // Opens this connection to the database of `other`, an open connection, with everything
    // it was opened with (string, user name, password), as a second session beside it: for work
    // on another thread, which then uses this connection alone. May be called on any thread
    // while `other` is used on its own. Throws -2146824583 when this one is open, -2146824584
    // when `other` is closed, and every failure of the opening.
    void openLike(const Connection& other);
    // Throws -2146824584 when not open.
    void close();

    // Asks the database to stop the command that runs now on this connection: that command
    // fails with -2147217871. The one member that any thread may call, at any time; it never
    // waits for the database (PostgreSQL: a cancel request; SQLite: an interrupt; ODBC: the
    // driver's cancel). A request that comes when no command runs does nothing, or (PostgreSQL,
    // ODBC) may stop the next command if it is already on its way; the connection stays usable.
    void cancel();

    // The provider of the open connection.
    Provider provider() const;

    // Runs a command that returns no rows (bound values for the ? placeholders); the number of
    // rows changed.
    qint64 execute(const QString& sql, const QVariantList& parameters = {});

private:
    friend class ConnectionPrivate;
    const std::unique_ptr<ConnectionPrivate> d;
};

}  // namespace platform::db
