#pragma once
// Inside the database layer: one engine per open connection runs the statements, each on the
// database's own client library (SQLite, libpq, the ODBC driver manager). Engines raise Error with
// the engine's own description; the connection keeps the string's values out of it.
//
// Threads: an engine runs its commands on the thread of its connection. cancel() is the one
// member that any other thread may call while a command runs.

#include "platform/db/ConnectionString.h"
#include "platform/db/RowStore.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace platform::db::detail {

class Engine {
public:
    virtual ~Engine() = default;
    // Runs a command and stores every row it returns. False when the command returns no rows.
    virtual bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
                       RowStore& rows) = 0;
    // Runs a command; the number of rows it changed.
    virtual qint64 execute(const QString& sql, const QVariantList& parameters) = 0;

    // True once the link to the database is lost: every later command fails with the loss, and
    // the connection opens a new engine instead.
    virtual bool lost() const { return false; }
    // Before a command: looks, without waiting, whether the link went while idle (the server
    // closed it); true when it finds that now, and lost() is then true.
    virtual bool checkLink() { return false; }
    // Whether a transaction was open after the last command that completed (a loss in the
    // middle of a transaction must not let later commands run outside it unnoticed).
    virtual bool inTransaction() const = 0;
    // Asks the database to stop the command running now on the engine's thread: that command
    // fails as cancelled (-2147217871). Callable from any thread while the engine exists; never
    // waits for the database. A request that comes when no command runs may be ignored, or stop
    // the next command of the connection.
    virtual void cancel() = 0;
};

// Each throws Error when the database cannot be opened. A user name or password given here
// takes the place of the string's.
std::unique_ptr<Engine> openSqlite(const ConnectionSettings& settings);
std::unique_ptr<Engine> openPostgres(const ConnectionSettings& settings, const QString& user,
                                     const QString& password);
std::unique_ptr<Engine> openOdbc(const ConnectionSettings& settings, const QString& user,
                                 const QString& password);

// The number of a failure that a server or driver reported with an SQLSTATE (see Error.h).
qint32 numberForState(const QString& state, const QString& text);

}  // namespace platform::db::detail
