// The ODBC engine on the driver manager's API. Values are bound to the ? placeholders; every cell
// is read as text (binary data as its bytes) and goes into the row store, so a value reads as the
// same text as on the other engines.
//
// Every call into the driver manager runs on a thread of the connection's own, so that the waits
// are bounded whatever the driver does: Connect Timeout bounds the opening, and Command Timeout
// the wait for the driver's next answer to a command (the opening, the statement's run, each
// row). The driver hears of both too (SQL_ATTR_LOGIN_TIMEOUT, SQL_ATTR_QUERY_TIMEOUT on every
// statement, SQL_ATTR_CONNECTION_TIMEOUT) and usually keeps them itself. When it does not, the
// command is cancelled (SQLCancel, from yet another thread, since it may block too) and given a
// short grace; a driver still silent then has the connection given up as lost, and its thread
// frees the handles whenever the driver lets go. The driver manager may serialise every call of
// the process (unixODBC at Threading level 3), so a driver stuck on one connection can
// hold up the opening of another: that opening fails at its own bound.
//
// A failure that the driver reports as a broken link, or after which SQL_ATTR_CONNECTION_DEAD
// says so, makes the connection lost: every later command fails with its description.

#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/SqlText.h"

#include <sql.h>
#include <sqlext.h>

#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::db::detail {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide text is UTF-16");

using Clock = std::chrono::steady_clock;

// How long a command that got no answer in time waits for the driver after the cancel request.
constexpr std::chrono::milliseconds kCancelGrace{2000};

std::u16string wide(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          std::size_t(text.size()));
}

SQLWCHAR* wideData(std::u16string& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

QString fromWide(const SQLWCHAR* text, qsizetype size) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), size);
}

// Every diagnostic record of the handle, joined by blanks; the first record's SQLSTATE.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle, QString* state = nullptr) {
    QString text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR code[SQL_SQLSTATE_SIZE + 1] = {};
        SQLWCHAR message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRecW(type, handle, record, code, &native, message, 1024, &length);
        if (!SQL_SUCCEEDED(r)) break;
        if (record == 1 && state) *state = fromWide(code, SQL_SQLSTATE_SIZE);
        if (!text.isEmpty()) text += QChar(' ');
        text += fromWide(message, qMin<qsizetype>(length, 1023)).trimmed();
    }
    return text;
}

// A value in braces, as a connection string's value may be written.
QString braced(const QString& value) {
    return QChar('{') + QString(value).replace(QChar('}'), QLatin1String("}}")) + QChar('}');
}

bool isBinary(SQLSMALLINT type) {
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

bool isTimestamp(SQLSMALLINT type) {
    constexpr SQLSMALLINT kTimestampOffset = -155;  // SQL Server's datetimeoffset
    return type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP || type == kTimestampOffset;
}

class Link;

// One statement, registered as the connection's running statement (the one a cancel reaches)
// and freed on every path.
class Statement {
public:
    explicit Statement(Link& link);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return handle_; }

private:
    Link& link_;
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// The handles of one connection and the thread that makes every call into the driver manager
// for them. Shared by the engine and that thread, so that a thread stuck in the driver keeps what
// it uses after the engine has given it up, and frees it when the driver lets go.
class Link {
public:
    explicit Link(int commandTimeoutSeconds) : timeoutSeconds_(commandTimeoutSeconds) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Starts the thread of a new link.
    static std::shared_ptr<Link> start(int commandTimeoutSeconds) {
        auto link = std::make_shared<Link>(commandTimeoutSeconds);
        std::thread([link] { link->serve(); }).detach();
        return link;
    }

    // Runs `job` on the link's thread and waits until it ends, or until `bound` (negative:
    // none) passes without an answer of the driver; true when it ended.
    bool runWithin(std::function<void()> job, std::chrono::milliseconds bound) {
        std::unique_lock lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
        answered();
        changed_.notify_all();
        for (;;) {
            if (!busy_) return true;
            if (bound.count() < 0) {
                changed_.wait(lock);
                continue;
            }
            const auto deadline = Clock::time_point(Clock::duration(lastAnswer_.load())) + bound;
            if (Clock::now() >= deadline) return false;
            changed_.wait_until(lock, deadline);
        }
    }

    // Waits for the running job to end until the deadline; true when it did.
    bool waitUntil(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, deadline, [&] { return !busy_; });
    }

    // Asks the driver to stop the running statement, from a thread of its own. Any thread.
    static void cancel(const std::shared_ptr<Link>& link) {
        SQLHSTMT st;
        {
            const std::lock_guard lock(link->mutex_);
            st = link->running_;
            if (!st) return;
            ++link->cancelling_;
        }
        std::thread([link, st] {
            SQLCancel(st);
            const std::lock_guard lock(link->mutex_);
            --link->cancelling_;
            link->changed_.notify_all();
        }).detach();
    }

    // The engine is gone: the thread ends after its job, freeing the handles.
    void quit() {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        changed_.notify_all();
    }

    bool waitEnded(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, deadline, [&] { return ended_; });
    }

    // Jobs, on the link's thread.

    void answered() { lastAnswer_ = Clock::now().time_since_epoch().count(); }

    void connect(const QString& text, int connectTimeoutSeconds) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
            throw Error(errors::CannotConnect,
                        QStringLiteral("O gerenciador de drivers ODBC não está disponível."));
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_)))
            throw Error(errors::CannotConnect, diagnostics(SQL_HANDLE_ENV, env_));
        const auto seconds = [](int s) { return reinterpret_cast<SQLPOINTER>(SQLULEN(s)); };
        if (connectTimeoutSeconds > 0)
            SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, seconds(connectTimeoutSeconds), 0);
        if (timeoutSeconds_ > 0)
            SQLSetConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT, seconds(timeoutSeconds_), 0);
        std::u16string connection = wide(text);
        const SQLRETURN r =
            SQLDriverConnectW(dbc_, nullptr, wideData(connection), SQLSMALLINT(connection.size()),
                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(r)) {
            QString state;
            const QString description = diagnostics(SQL_HANDLE_DBC, dbc_, &state);
            const bool refused =
                state.startsWith(QLatin1String("28")) ||
                description.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive) ||
                description.contains(QLatin1String("login failed"), Qt::CaseInsensitive);
            throw Error(refused ? errors::AuthenticationFailed : errors::CannotConnect,
                        description);
        }
        connected_ = true;
    }

    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows) {
        Statement st(*this);
        run(st, sql, parameters);
        SQLSMALLINT columns = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(st.get(), &columns))) fail(st.get());
        if (columns == 0) return false;
        names.clear();
        std::vector<SQLSMALLINT> types(std::size_t(columns), 0);
        std::vector<bool> zoned(std::size_t(columns), false);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!SQL_SUCCEEDED(SQLDescribeColW(st.get(), c, name, 256, &length, &type, &size,
                                               &digits, &nullable)))
                fail(st.get());
            names << fromWide(name, qMin<qsizetype>(length, 255));
            types[c - 1] = type;
            if (isTimestamp(type) && typeName(st.get(), c) == QLatin1String("timestamptz"))
                zoned[c - 1] = true;
        }
        // PostgreSQL's driver gives a timestamp with a time zone as the session's clock reads it,
        // without the zone; the session's zone restores the instant.
        std::optional<QTimeZone> zone;
        if (std::find(zoned.begin(), zoned.end(), true) != zoned.end()) zone = sessionZone();
        rows = RowStore(columns);
        std::vector<QByteArray> cells(static_cast<std::size_t>(columns));
        std::vector<const char*> data(std::size_t(columns), nullptr);
        std::vector<std::uint32_t> sizes(std::size_t(columns), 0);
        for (;;) {
            const SQLRETURN r = SQLFetch(st.get());
            answered();
            if (r == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(r)) fail(st.get());
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
                const std::size_t i = c - 1;
                if (!read(st.get(), c, types[i], zoned[i] ? &*zone : nullptr, cells[i])) {
                    data[i] = nullptr;
                    continue;
                }
                data[i] = cells[i].isNull() ? "" : cells[i].constData();
                sizes[i] = std::uint32_t(cells[i].size());
            }
            rows.append(data.data(), sizes.data());
        }
        return true;
    }

    qint64 execute(const QString& sql, const QVariantList& parameters) {
        Statement st(*this);
        run(st, sql, parameters);
        SQLLEN changed = 0;
        if (!SQL_SUCCEEDED(SQLRowCount(st.get(), &changed))) return 0;
        return changed;
    }

    SQLHDBC dbc() const { return dbc_; }

    // The statement a cancel reaches; freed once no cancel uses it.
    void setRunning(SQLHSTMT st) {
        const std::lock_guard lock(mutex_);
        running_ = st;
    }
    void release(SQLHSTMT st) {
        std::unique_lock lock(mutex_);
        running_ = SQL_NULL_HSTMT;
        changed_.wait(lock, [&] { return cancelling_ == 0; });
        lock.unlock();
        SQLFreeHandle(SQL_HANDLE_STMT, st);
    }

private:
    void serve() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return bool(job_) || quit_; });
                if (!job_) break;
                job = std::move(job_);
                job_ = nullptr;
            }
            job();
            const std::lock_guard lock(mutex_);
            busy_ = false;
            changed_.notify_all();
        }
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return cancelling_ == 0; });
        }
        if (connected_) SQLDisconnect(dbc_);
        if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    void run(Statement& st, const QString& sql, const QVariantList& parameters) {
        checkCommand(scanSql(sql, false), parameters.size());
        if (!st.get()) failConnection();
        if (timeoutSeconds_ > 0)
            SQLSetStmtAttr(st.get(), SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds_)), 0);
        std::u16string text = wide(sql);
        // Each value's storage stays put until the statement has run.
        const std::size_t n = std::size_t(parameters.size());
        std::vector<std::u16string> texts(n);
        std::vector<QByteArray> bytes(n);
        std::vector<qint64> integers(n, 0);
        std::vector<double> reals(n, 0);
        std::vector<SQLLEN> indicators(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const QVariant& v = parameters[qsizetype(i)];
            const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
            SQLRETURN r;
            switch (kindOf(v)) {
                case ValueKind::Null:
                    indicators[i] = SQL_NULL_DATA;
                    r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                         SQL_WVARCHAR, 1, 0, nullptr, 0, &indicators[i]);
                    break;
                case ValueKind::Integer:
                    integers[i] = v.toLongLong();
                    r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                         SQL_BIGINT, 0, 0, &integers[i], 0, &indicators[i]);
                    break;
                case ValueKind::Real:
                    reals[i] = v.toDouble();
                    r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE,
                                         SQL_DOUBLE, 0, 0, &reals[i], 0, &indicators[i]);
                    break;
                case ValueKind::Bytes:
                    bytes[i] = v.toByteArray();
                    indicators[i] = SQLLEN(bytes[i].size());
                    r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_BINARY,
                                         SQL_VARBINARY,
                                         SQLULEN(qMax<qsizetype>(1, bytes[i].size())), 0,
                                         bytes[i].data(), indicators[i], &indicators[i]);
                    break;
                case ValueKind::Boolean:
                case ValueKind::Text:
                default:
                    texts[i] = wide(QString::fromUtf8(parameterText(v)));
                    if (texts[i].find(u'\0') != std::u16string::npos && !textsHoldNul())
                        throw Error(errors::CannotConvert,
                                    QStringLiteral("O valor %1 do comando contém o caractere nulo "
                                                   "(código 0), que a fonte de dados não aceita "
                                                   "em texto.")
                                        .arg(i + 1));
                    indicators[i] = SQLLEN(texts[i].size() * sizeof(char16_t));
                    r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                         SQL_WVARCHAR,
                                         SQLULEN(qMax<std::size_t>(1, texts[i].size())), 0,
                                         wideData(texts[i]), indicators[i], &indicators[i]);
                    break;
            }
            if (!SQL_SUCCEEDED(r)) fail(st.get());
        }
        // Prepared and run in one call.
        const SQLRETURN r = SQLExecDirectW(st.get(), wideData(text), SQLINTEGER(text.size()));
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) fail(st.get());
    }

    // Whether the data source's texts hold a NUL: PostgreSQL's cannot, and its driver would pass
    // the value cut there. Asked of the driver the first time a value holds one.
    bool textsHoldNul() {
        if (!textsHoldNul_) {
            SQLWCHAR name[64] = {};
            SQLSMALLINT length = 0;
            SQLGetInfoW(dbc_, SQL_DBMS_NAME, name, sizeof name, &length);
            const QString dbms =
                fromWide(name, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 63));
            textsHoldNul_ = !dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
        }
        return *textsHoldNul_;
    }

    static QString typeName(SQLHSTMT st, SQLUSMALLINT column) {
        SQLWCHAR name[64] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLColAttributeW(st, column, SQL_DESC_TYPE_NAME, name, sizeof name,
                                            &length, nullptr)))
            return {};
        return fromWide(name, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 63));
    }

    QTimeZone sessionZone() {
        try {
            QStringList names;
            RowStore rows;
            if (fetch(QStringLiteral("SELECT current_setting('TimeZone')"), {}, names, rows) &&
                rows.rows() == 1 && !rows.cell(0, 0).null)
                return QTimeZone(rows.cell(0, 0).bytes().toByteArray());
        } catch (const Error& e) {
            if (e.number() == errors::ConnectionLost) throw;
        }
        return {};
    }

    // One cell as text (binary data as its bytes); false for a null. A timestamp without its zone
    // is read in `zone` when one is given.
    bool read(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT type, const QTimeZone* zone,
              QByteArray& out) {
        const bool binary = isBinary(type);
        char buffer[8192];
        const SQLLEN room =
            binary ? SQLLEN(sizeof buffer) : SQLLEN(sizeof buffer - sizeof(SQLWCHAR));
        QByteArray raw;
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN r = SQLGetData(st, column, binary ? SQL_C_BINARY : SQL_C_WCHAR, buffer,
                                           SQLLEN(sizeof buffer), &indicator);
            if (r == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(r)) fail(st);
            if (indicator == SQL_NULL_DATA) return false;
            const SQLLEN got = indicator == SQL_NO_TOTAL || indicator > room ? room : indicator;
            raw.append(buffer, qsizetype(got));
            if (r == SQL_SUCCESS) break;
        }
        if (binary) {
            out = raw;
            return true;
        }
        out = fromWide(reinterpret_cast<const SQLWCHAR*>(raw.constData()),
                       raw.size() / qsizetype(sizeof(SQLWCHAR)))
                  .toUtf8();
        if (zone)
            out = zonedTimestamp(out, *zone);
        else if (isTimestamp(type))
            out = utcTimestamp(out);
        if (out.isNull()) out = QByteArray("");
        return true;
    }

    bool dead() const {
        SQLUINTEGER state = SQL_CD_FALSE;
        return SQL_SUCCEEDED(
                   SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &state, 0, nullptr)) &&
               state == SQL_CD_TRUE;
    }

    [[noreturn]] void fail(SQLHSTMT st) {
        QString state;
        QString text = diagnostics(SQL_HANDLE_STMT, st, &state);
        if (text.isEmpty()) text = diagnostics(SQL_HANDLE_DBC, dbc_, &state);
        const qint32 number = numberForState(state, text);
        if (number == errors::ConnectionLost || dead()) lose(text);
        throw Error(number, text);
    }

    [[noreturn]] void failConnection() {
        QString state;
        const QString text = diagnostics(SQL_HANDLE_DBC, dbc_, &state);
        if (dead()) lose(text);
        throw Error(numberForState(state, text), text);
    }

    [[noreturn]] static void lose(const QString& description) {
        throw Error(errors::ConnectionLost,
                    description.isEmpty()
                        ? QStringLiteral("A conexão com a fonte de dados foi perdida.")
                        : description);
    }

    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    const int timeoutSeconds_;
    std::optional<bool> textsHoldNul_;  // on the thread's side

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;  // the next job for the thread
    bool busy_ = false;          // a job waits or runs
    bool quit_ = false;
    bool ended_ = false;
    SQLHSTMT running_ = SQL_NULL_HSTMT;
    int cancelling_ = 0;                     // cancel requests under way
    std::atomic<Clock::rep> lastAnswer_{0};  // when the driver last answered
};

Statement::Statement(Link& link) : link_(link) {
    SQLAllocHandle(SQL_HANDLE_STMT, link.dbc(), &handle_);
    if (handle_) link.setRunning(handle_);
}

Statement::~Statement() {
    if (handle_) link_.release(handle_);
}

class OdbcEngine final : public Engine {
public:
    OdbcEngine(std::shared_ptr<Link> link, int commandTimeoutSeconds)
        : link_(std::move(link)), timeoutSeconds_(commandTimeoutSeconds) {}
    ~OdbcEngine() override {
        link_->quit();
        // A link stuck in the driver frees its handles whenever the driver lets go.
        if (!lost_) link_->waitEnded(Clock::now() + kCancelGrace);
    }
    OdbcEngine(const OdbcEngine&) = delete;
    OdbcEngine& operator=(const OdbcEngine&) = delete;

    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows) override {
        struct Out {
            QStringList names;
            RowStore rows;
            bool returnsRows = false;
        };
        auto out = std::make_shared<Out>();
        command(sql, [link = link_.get(), out, sql, parameters] {
            out->returnsRows = link->fetch(sql, parameters, out->names, out->rows);
        });
        if (!out->returnsRows) return false;
        names = std::move(out->names);
        rows = std::move(out->rows);
        return true;
    }

    qint64 execute(const QString& sql, const QVariantList& parameters) override {
        auto changed = std::make_shared<qint64>(0);
        command(sql, [link = link_.get(), changed, sql, parameters] {
            *changed = link->execute(sql, parameters);
        });
        return *changed;
    }

    bool lost() const override { return lost_.has_value(); }
    bool inTransaction() const override { return inTransaction_; }
    void cancel() override { Link::cancel(link_); }

private:
    // Runs the job on the link's thread within Command Timeout, then raises the job's failure.
    // The job owns copies of what it reads and writes only what it shares with this call, since
    // a job that outlives its bound runs on after the call has returned.
    void command(const QString& sql, std::function<void()> job) {
        if (lost_) throw *lost_;
        auto failure = std::make_shared<std::optional<Error>>();
        const auto guarded = [job = std::move(job), failure] {
            try {
                job();
            } catch (const Error& e) {
                *failure = e;
            }
        };
        const std::chrono::milliseconds bound(timeoutSeconds_ > 0 ? timeoutSeconds_ * 1000 : -1);
        if (!link_->runWithin(guarded, bound)) {
            Link::cancel(link_);
            const QString what =
                QStringLiteral("O servidor não respondeu ao comando em %1 s").arg(timeoutSeconds_);
            if (link_->waitUntil(Clock::now() + kCancelGrace)) {
                // The driver answered the cancel: whatever it reports of the statement it gave
                // up (often nothing at all), the command failed for want of an answer in time.
                if (*failure && (*failure)->number() != errors::ConnectionLost)
                    *failure = Error(errors::CommandTimeout,
                                     what + QStringLiteral("; o comando foi cancelado."));
            } else {
                lost_ = Error(errors::ConnectionLost,
                              what + QStringLiteral(" nem ao pedido de cancelamento; a conexão foi "
                                                    "encerrada."));
                throw Error(errors::CommandTimeout,
                            what + QStringLiteral("; a conexão foi encerrada."));
            }
        }
        // The driver keeps no account of transactions that callers can read; the commands tell
        // where one begins and ends.
        const TransactionVerb verb = transactionVerb(sql);
        if (*failure) {
            if ((*failure)->number() == errors::ConnectionLost) {
                lost_ = **failure;
            } else if (verb == TransactionVerb::Commit || verb == TransactionVerb::Rollback) {
                inTransaction_ = false;
            }
            throw **failure;
        }
        if (verb == TransactionVerb::Begin) inTransaction_ = true;
        if (verb == TransactionVerb::Commit || verb == TransactionVerb::Rollback)
            inTransaction_ = false;
    }

    std::shared_ptr<Link> link_;
    const int timeoutSeconds_;
    bool inTransaction_ = false;
    std::optional<Error> lost_;
};

}  // namespace

std::unique_ptr<Engine> openOdbc(const ConnectionSettings& settings, const QString& user,
                                 const QString& password) {
    QString text = settings.odbc;
    while (text.endsWith(QChar(';'))) text.chop(1);
    if (!user.isEmpty()) text += QStringLiteral(";UID=") + braced(user);
    if (!password.isEmpty()) text += QStringLiteral(";PWD=") + braced(password);
    auto link = Link::start(settings.commandTimeoutSeconds);
    auto failure = std::make_shared<std::optional<Error>>();
    const int connectTimeout = settings.connectTimeoutSeconds;
    const bool ended = link->runWithin(
        [link = link.get(), failure, text, connectTimeout] {
            try {
                link->connect(text, connectTimeout);
            } catch (const Error& e) {
                *failure = e;
            }
        },
        std::chrono::milliseconds(connectTimeout > 0 ? connectTimeout * 1000 + 1000 : -1));
    if (!ended || *failure) {
        link->quit();
        if (!ended)
            throw Error(errors::CannotConnect,
                        QStringLiteral("A fonte de dados não respondeu à abertura em %1 s.")
                            .arg(connectTimeout));
        throw **failure;
    }
    return std::make_unique<OdbcEngine>(std::move(link), settings.commandTimeoutSeconds);
}

}  // namespace platform::db::detail
