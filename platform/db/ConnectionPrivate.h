#pragma once
// Inside the database layer: what a connection holds, and how its record sets run their commands.

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/RowStore.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace platform::db {

class ConnectionPrivate {
public:
    static ConnectionPrivate* get(Connection& connection) { return connection.d.get(); }

    void requireOpen() const;
    void closeQuietly() noexcept;
    [[noreturn]] void rethrowMasked(const Error& e) const;

    // Runs a command and stores its rows; false when it returns none.
    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows);
    qint64 execute(const QString& sql, const QVariantList& parameters);

    QString connectionString;
    CursorLocation cursorLocation = CursorLocation::Server;
    int mode = 0;
    Provider provider = Provider::SQLite;
    QStringList secrets;  // passwords
    QStringList values;   // every other value of the string, and the user name
    std::unique_ptr<detail::Engine> engine;
};

// The text with every secret and every value masked as "****". A value is masked wherever it
// stands apart from letters and digits (so "a" is masked in ' "a" ' but not in "casa"); a secret
// of three characters or more is masked wherever it stands.
QString masked(const QString& text, const QStringList& secrets, const QStringList& values);

}  // namespace platform::db
