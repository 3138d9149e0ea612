// The SQLite engine on the SQLite library: the file is opened read-write and never created, with
// Lock Timeout as the busy timeout; each row goes from the engine straight into the row store
// without an object per cell. A cancelled statement fails as SQLite's "interrupted".

#include "platform/db/Engine.h"
#include "platform/db/Error.h"

#include "platform/db/SqlText.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <vector>

namespace platform::db::detail {

namespace {

qint32 numberFor(int code, const char* message) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return errors::Locked;
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return errors::PermissionDenied;
        case SQLITE_CONSTRAINT:
            return errors::ConstraintViolated;
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
            return errors::CannotConvert;
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return errors::CannotConnect;
        case SQLITE_INTERRUPT:
            return errors::CommandTimeout;
        default:
            break;
    }
    const QByteArray text(message ? message : "");
    if (text.startsWith("no such table")) return errors::NoSuchTable;
    if (text.startsWith("no such column")) return errors::NoSuchColumn;
    return errors::CommandError;
}

[[noreturn]] void fail(sqlite3* db, int code) {
    const char* message = sqlite3_errmsg(db);
    // The handle's message belongs to the last call; the code returned by the call decides.
    throw Error(numberFor(code, message),
                QString::fromUtf8(message ? message : sqlite3_errstr(code)));
}

// One prepared statement, finalized on every path.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, &tail);
        if (rc != SQLITE_OK) fail(db, rc);
        if (!stmt_) throw Error(errors::CommandError, QStringLiteral("Comando SQL vazio."));
        // One statement per command: anything after it but blanks and comments is refused.
        const char* end = text.constData() + text.size();
        if (tail && tail < end) {
            sqlite3_stmt* next = nullptr;
            const int rc2 = sqlite3_prepare_v2(db, tail, int(end - tail), &next, nullptr);
            const bool more = next != nullptr;
            sqlite3_finalize(next);
            if (rc2 != SQLITE_OK || more) {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                throw Error(errors::CommandError,
                            QStringLiteral("Há texto após o fim do comando SQL."));
            }
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

    void bind(const QVariantList& parameters) {
        const int wanted = sqlite3_bind_parameter_count(stmt_);
        if (wanted != parameters.size()) wrongValueCount(wanted, parameters.size());
        for (int i = 0; i < parameters.size(); ++i) {
            const QVariant& v = parameters[i];
            int rc;
            switch (kindOf(v)) {
                case ValueKind::Null:
                    rc = sqlite3_bind_null(stmt_, i + 1);
                    break;
                case ValueKind::Boolean:
                    rc = sqlite3_bind_int(stmt_, i + 1, v.toBool());
                    break;
                case ValueKind::Integer:
                    rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
                    break;
                case ValueKind::Real:
                    rc = sqlite3_bind_double(stmt_, i + 1, v.toDouble());
                    break;
                case ValueKind::Bytes: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob64(stmt_, i + 1, b.constData(), sqlite3_uint64(b.size()),
                                             SQLITE_TRANSIENT);
                    break;
                }
                case ValueKind::Text:
                default: {
                    const QByteArray t = parameterText(v);
                    rc = sqlite3_bind_text64(stmt_, i + 1, t.constData(), sqlite3_uint64(t.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                    break;
                }
            }
            if (rc != SQLITE_OK) fail(db_, rc);
        }
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(sqlite3* db) : db_(db) {}
    ~SqliteEngine() override { sqlite3_close_v2(db_); }
    SqliteEngine(const SqliteEngine&) = delete;
    SqliteEngine& operator=(const SqliteEngine&) = delete;

    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows) override {
        Statement st(db_, sql);
        st.bind(parameters);
        sqlite3_stmt* s = st.get();
        const int columns = sqlite3_column_count(s);
        if (columns == 0) {
            run(s);
            return false;
        }
        names.clear();
        for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(s, c));
        rows = RowStore(columns);
        std::vector<const char*> data(std::size_t(columns), nullptr);
        std::vector<std::uint32_t> sizes(std::size_t(columns), 0);
        for (;;) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) fail(db_, rc);
            for (int c = 0; c < columns; ++c) {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                if (p) {
                    data[std::size_t(c)] = p;
                    sizes[std::size_t(c)] = std::uint32_t(sqlite3_column_bytes(s, c));
                } else if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                    data[std::size_t(c)] = nullptr;
                } else if (sqlite3_errcode(db_) == SQLITE_NOMEM) {
                    fail(db_, SQLITE_NOMEM);
                } else {
                    data[std::size_t(c)] = "";  // an empty blob
                    sizes[std::size_t(c)] = 0;
                }
            }
            rows.append(data.data(), sizes.data());
        }
        return true;
    }

    qint64 execute(const QString& sql, const QVariantList& parameters) override {
        Statement st(db_, sql);
        st.bind(parameters);
        run(st.get());
        return sqlite3_changes64(db_);
    }

    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    // SQLite's interrupt is safe from any thread while the handle is open, and touches only the
    // statements running at the time.
    void cancel() override { sqlite3_interrupt(db_); }

private:
    void run(sqlite3_stmt* s) {
        for (;;) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) return;
            if (rc != SQLITE_ROW) fail(db_, rc);
        }
    }

    sqlite3* db_;
};

}  // namespace

std::unique_ptr<Engine> openSqlite(const ConnectionSettings& settings) {
    // An existing path that is not a regular file (a folder, a pipe that would block the first
    // read) is refused at once; a missing one is left to the open, which never creates a file.
    const QFileInfo info(settings.file);
    if (info.exists() && !info.isFile())
        throw Error(errors::CannotConnect,
                    QStringLiteral("O banco de dados indicado não é um arquivo comum."));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(settings.file).constData(), &db,
                                   SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw Error(errors::CannotConnect,
                    QStringLiteral("O arquivo de banco de dados não foi encontrado ou não pôde ser "
                                   "aberto (%1).")
                        .arg(text));
    }
    sqlite3_busy_timeout(db, settings.lockTimeoutMs);
    auto engine = std::make_unique<SqliteEngine>(db);
    // Opening does not read the file: a first read tells a database from any other file.
    QStringList names;
    RowStore rows;
    try {
        engine->fetch(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, names, rows);
    } catch (const Error& e) {
        if (e.number() == errors::Locked) throw;
        throw Error(errors::CannotConnect, e.description());
    }
    return engine;
}

}  // namespace platform::db::detail
