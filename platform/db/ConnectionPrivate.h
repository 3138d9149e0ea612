#pragma once
// Inside the database layer: what a connection holds, and how its record sets run their commands.

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Engine.h"
#include "platform/db/RowStore.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <mutex>
#include <thread>

namespace platform::db {

class ConnectionPrivate {
public:
    static ConnectionPrivate* get(Connection& connection) { return connection.d.get(); }

    // What an open connection was opened with, to open it again or open another like it.
    struct Opening {
        QString connectionString;
        ConnectionSettings settings;
        QString user;
        QString password;
        QStringList secrets;  // passwords
        QStringList values;   // every other value of the string, and the user name
    };

    void requireOpen() const;
    void closeQuietly() noexcept;
    void openWith(std::shared_ptr<const Opening> opening);
    [[noreturn]] void rethrowMasked(const Error& e) const;

    // Runs a command and stores its rows; false when it returns none.
    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows);
    qint64 execute(const QString& sql, const QVariantList& parameters);

    QString connectionString;
    CursorLocation cursorLocation = CursorLocation::Server;
    int mode = 0;
    Provider provider = Provider::SQLite;
    // Changed on the connection's thread; read there freely, and under the mutex by others
    // (cancel, openLike).
    std::mutex mutex;
    std::shared_ptr<const Opening> opening;
    std::unique_ptr<detail::Engine> engine;
    // The thread that opened the connection, the only one that may run its commands.
    std::thread::id owner;
    // The link was lost while a transaction was open: its commands fail until it is ended.
    bool brokenTransaction = false;

private:
    // Checks the state of the link before a command: a broken transaction, a lost link to open
    // again. False when the command must not run and counts as done (a rollback of a transaction
    // that the loss already undid).
    bool beforeCommand(const QString& sql);
    void afterFailure(const QString& sql, bool wasInTransaction);
};

// The text with every secret and every value masked as "****". A value is masked wherever it
// stands apart from letters and digits (so "a" is masked in ' "a" ' but not in "casa"); a secret
// of three characters or more is masked wherever it stands.
QString masked(const QString& text, const QStringList& secrets, const QStringList& values);

}  // namespace platform::db
