#pragma once
// A connection to a database: SQLite file, PostgreSQL server or any ODBC data source, chosen by
// the provider of its connection string (see ConnectionString.h), each through the database's own
// client library.
//
// Every failure raises Error (see Error.h for the numbers). No value of the connection string,
// nor the user name or password given to open(), appears in a failure's description (each is
// masked as ****); this layer writes no log.
//
// Thread: a connection, and the record sets opened on it, are used by one thread at a time (as a
// rule the thread that opened it); separate connections may work on separate threads at once.

#include "platform/Export.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace platform::db {

class RowStore;
namespace detail {
class Engine;
}

enum class State { Closed = 0, Open = 1 };
// Rows are always fetched to the client; the location is kept as set.
enum class CursorLocation { Server = 2, Client = 3 };

class PLATFORM_EXPORT Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    State state() const { return engine_ ? State::Open : State::Closed; }

    const QString& connectionString() const { return connectionString_; }
    // Throws -2146824583 while the connection is open.
    void setConnectionString(const QString& text);

    CursorLocation cursorLocation() const { return cursorLocation_; }
    void setCursorLocation(CursorLocation location) { cursorLocation_ = location; }

    // The access mode asked for (0: none); kept as set, the engine's own locking applies.
    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }

    // Opens with the given connection string, or with connectionString() when it is empty. A user
    // name or password given here takes the place of the one in the string (PostgreSQL, ODBC).
    // The options (-1: unspecified) ask for nothing this layer does differently.
    // Throws -2146824583 when already open, and every failure of the string or the engine.
    void open(const QString& connectionString = {}, const QString& user = {},
              const QString& password = {}, int options = -1);
    // Throws -2146824584 when not open.
    void close();

    // The provider of the open connection.
    Provider provider() const { return provider_; }

    // Runs a command that returns no rows (bound values for the ? placeholders); the number of
    // rows changed.
    qint64 execute(const QString& sql, const QVariantList& parameters = {});

    // Runs a command and stores its rows; false when it returns none. Used by Recordset.
    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows);

private:
    void requireOpen() const;
    void closeQuietly() noexcept;
    [[noreturn]] void rethrowMasked(const Error& e) const;

    QString connectionString_;
    CursorLocation cursorLocation_ = CursorLocation::Server;
    int mode_ = 0;
    Provider provider_ = Provider::SQLite;
    QStringList secrets_;  // passwords
    QStringList values_;   // every other value of the string, and the user name
    std::unique_ptr<detail::Engine> engine_;
};

// The text with every secret and every value masked as "****". A value is masked wherever it
// stands apart from letters and digits (so "a" is masked in ' "a" ' but not in "casa"); a secret
// of three characters or more is masked wherever it stands.
QString masked(const QString& text, const QStringList& secrets, const QStringList& values);

}  // namespace platform::db
