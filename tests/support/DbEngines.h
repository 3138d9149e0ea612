#pragma once
// The database engines a test runs on: an SQLite file in a temporary folder, the test PostgreSQL
// server (see TestSupport.h) and the same server through the PostgreSQL ODBC driver. Tests that
// run on every engine take a DbEngine parameter and open what engineSetup() gives.

#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <optional>

namespace testing_support {

enum class DbEngine { SQLite, PostgreSQL, Odbc };

inline const char* engineName(DbEngine engine) {
    switch (engine) {
        case DbEngine::SQLite:
            return "SQLite";
        case DbEngine::PostgreSQL:
            return "PostgreSQL";
        case DbEngine::Odbc:
            return "ODBC";
    }
    return "?";
}

struct EngineSetup {
    QString connectionString;  // the engine under test
    // Another connection to the same database, able to hold locks (for ODBC: the server through
    // its own driver).
    QString holderString;
    bool holderIsSqlite = false;
};

// The connection strings for the engine; for SQLite a new empty database file in the folder.
// Empty when the PostgreSQL server is not there.
inline std::optional<EngineSetup> engineSetup(DbEngine engine, const QString& folder,
                                              int lockTimeoutMs = 5000) {
    if (engine == DbEngine::SQLite) {
        static std::atomic<int> files{0};
        const QString file = folder + QStringLiteral("/db%1.sqlite").arg(files.fetch_add(1));
        QFile(file).open(QIODevice::WriteOnly);
        const QString cs = QStringLiteral("Provider=SQLite;Data Source=%1;Lock Timeout=%2")
                               .arg(file)
                               .arg(lockTimeoutMs);
        return EngineSetup{cs, cs, true};
    }
    const auto pg = pgServer();
    if (!pg) return std::nullopt;
    const QString pgString = QStringLiteral(
                                 "Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;"
                                 "Password=%5;Lock Timeout=%6")
                                 .arg(pg->host)
                                 .arg(pg->port)
                                 .arg(pg->database, pg->user, pg->password)
                                 .arg(lockTimeoutMs);
    if (engine == DbEngine::PostgreSQL) return EngineSetup{pgString, pgString, false};
    const QString odbc = QStringLiteral(
                             "Provider=ODBC;Driver={PostgreSQL Unicode};Server=%1;Port=%2;"
                             "Database=%3;Uid=%4;Pwd=%5;ConnSettings=SET lock_timeout=%6;")
                             .arg(pg->host)
                             .arg(pg->port)
                             .arg(pg->database, pg->user, pg->password)
                             .arg(lockTimeoutMs);
    return EngineSetup{odbc, pgString, false};
}

// A table name no other test process uses on the shared server.
inline QString uniqueTableName(const char* stem) {
    static std::atomic<int> n{0};
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(stem))
        .arg(QCoreApplication::applicationPid())
        .arg(n.fetch_add(1));
}

// Takes a lock on the table that keeps every other connection from reading it, until release.
inline void holdTableLock(platform::db::Connection& holder, const EngineSetup& setup,
                          const QString& table) {
    if (setup.holderIsSqlite) {
        holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    } else {
        holder.execute(QStringLiteral("BEGIN"));
        holder.execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
    }
}

inline void releaseTableLock(platform::db::Connection& holder) {
    holder.execute(QStringLiteral("ROLLBACK"));
}

}  // namespace testing_support

// Opens the engine's setup into var, or skips the test when the server is not there (fails under
// CI, where a PostgreSQL or ODBC test must never be skipped).
#define REQUIRE_ENGINE(var, engine, folder, lockTimeoutMs)                                \
    const auto var##_opt = ::testing_support::engineSetup(engine, folder, lockTimeoutMs); \
    if (!var##_opt) SKIP_WITHOUT_PG_SERVER();                                             \
    const ::testing_support::EngineSetup& var = *var##_opt
