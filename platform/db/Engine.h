#pragma once
// Inside the database layer: one engine per open connection runs the statements. Engines raise
// Error with the engine's own description; the connection keeps passwords out of it.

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
};

// Opens the Qt SQL connection of the given name (already added) and returns its engine.
// Throws Error when the database cannot be opened.
std::unique_ptr<Engine> openSqlite(const QString& connectionName,
                                   const ConnectionSettings& settings);
std::unique_ptr<Engine> openQtSql(const QString& connectionName, const ConnectionSettings& settings,
                                  const QString& user, const QString& password);

}  // namespace platform::db::detail
