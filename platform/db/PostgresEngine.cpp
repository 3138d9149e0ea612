// The PostgreSQL engine on libpq. Each command is one extended-protocol exchange on the unnamed
// statement, with its values bound as text; rows arrive one by one in text format and go
// straight into the row store.
//
// The settings the engine relies on (lock wait, date and interval styles, float digits, and the
// string's search path) go with
// every command rather than once in the start-up packet, so that they hold behind a connection
// pooler in transaction mode, where consecutive commands may run on different server sessions:
// in pipeline mode, a set_config(..., true) ahead of the command and one Sync after both make
// one implicit transaction on one server session, in one round trip. Notices are dropped here.
//
// Host lists and the server's role (Target Session Attrs) are libpq's own.
//
// Every wait is bounded: the opening by Connect Timeout (libpq's connect_timeout), a command by
// Command Timeout, which counts from the last answer of the server. A command that times out
// sends the server a cancel request and waits a little more for its answer; a server that still
// says nothing has the connection closed. A connection that went bad keeps its description, and
// every later command fails with it as a lost connection.

#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/LibPq.h"
#include "platform/db/SqlText.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::db::detail {

namespace {

using Clock = std::chrono::steady_clock;

constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kTimestampTzOid = 1184;
// How long a command that timed out waits for the answer to its cancel request.
constexpr std::chrono::milliseconds kCancelGrace{2000};

struct ResultDeleter {
    void operator()(PGresult* r) const { pq().PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString textOf(const char* text) {
    return QString::fromUtf8(text ? text : "").trimmed();
}

// The server's own words for a failed command: its primary message.
QString describe(const PGresult* r) {
    const char* primary = pq().PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    return primary ? textOf(primary) : textOf(pq().PQresultErrorMessage(r));
}

struct CancelRequest {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

struct CancelDeleter {
    void operator()(PGcancel* c) const { pq().PQfreeCancel(c); }
};
using CancelHandle = std::shared_ptr<PGcancel>;

// libpq's cancel request waits for the server to close the line, which a server that stopped
// answering never does; so it runs on a thread of its own, which ends whenever the server does.
std::shared_ptr<CancelRequest> sendCancel(CancelHandle cancel) {
    auto request = std::make_shared<CancelRequest>();
    if (!cancel) {
        request->finished = true;
        return request;
    }
    std::thread([cancel = std::move(cancel), request] {
        char message[256];
        pq().PQcancel(cancel.get(), message, sizeof message);
        const std::lock_guard lock(request->mutex);
        request->finished = true;
        request->done.notify_all();
    }).detach();
    return request;
}

void dropNotice(void*, const char*) {}

class PgEngine final : public Engine {
public:
    PgEngine(PGconn* conn, const ConnectionSettings& settings)
        : conn_(conn),
          timeoutSeconds_(settings.commandTimeoutSeconds),
          settingsSql_(QByteArrayLiteral("SELECT set_config('lock_timeout', $1, true), "
                                         "set_config('DateStyle', 'ISO, MDY', true), "
                                         "set_config('IntervalStyle', 'postgres', true), "
                                         "set_config('extra_float_digits', '1', true)") +
                       (settings.searchPath.isEmpty()
                            ? QByteArray()
                            : QByteArrayLiteral(", set_config('search_path', $2, true)"))),
          settingsValues_{QByteArray::number(settings.lockTimeoutMs), settings.searchPath.toUtf8()},
          cancel_(pq().PQgetCancel(conn), CancelDeleter()) {}
    ~PgEngine() override {
        if (conn_) pq().PQfinish(conn_);
    }

    bool lost() const override { return lost_.has_value(); }
    bool inTransaction() const override { return transaction_ != PQTRANS_IDLE; }

    // A server that ended the session (stopped, restarted, or the session was terminated) has
    // sent its last words and closed the line: the socket reads at once.
    bool checkLink() override {
        if (lost_ || !conn_) return false;
        const int fd = pq().PQsocket(conn_);
        // What the server sends unasked comes before the end of the line: read it, then look
        // again.
        for (int i = 0; i < 2; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (fd < 0 || ::poll(&p, 1, 0) <= 0) return false;
            char c;
            const ssize_t peeked = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
            const bool closed = peeked == 0 || (peeked < 0 && errno != EAGAIN &&
                                                errno != EWOULDBLOCK && errno != EINTR);
            if (closed || !pq().PQconsumeInput(conn_) || pq().PQstatus(conn_) == CONNECTION_BAD) {
                lost_ =
                    Error(errors::ConnectionLost, QStringLiteral("O servidor encerrou a conexão."));
                finish();
                return true;
            }
        }
        return false;
    }

    void cancel() override {
        CancelHandle handle;
        {
            const std::lock_guard lock(cancelMutex_);
            handle = cancel_;
        }
        sendCancel(std::move(handle));
    }
    PgEngine(const PgEngine&) = delete;
    PgEngine& operator=(const PgEngine&) = delete;

    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows) override {
        bool returnsRows = false;
        std::vector<Oid> types;
        std::vector<const char*> data;
        std::vector<std::uint32_t> sizes;
        std::vector<QByteArray> converted;
        run(sql, parameters, true, [&](const PGresult* r) {
            const ExecStatusType status = pq().PQresultStatus(r);
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) return;
            const int columns = pq().PQnfields(r);
            if (!returnsRows) {
                returnsRows = true;
                names.clear();
                for (int c = 0; c < columns; ++c) {
                    names << QString::fromUtf8(pq().PQfname(r, c));
                    types.push_back(pq().PQftype(r, c));
                }
                rows = RowStore(columns);
                data.resize(std::size_t(columns));
                sizes.resize(std::size_t(columns));
                converted.resize(std::size_t(columns));
            }
            for (int row = 0; row < pq().PQntuples(r); ++row) {
                for (int c = 0; c < columns; ++c) {
                    const std::size_t i = std::size_t(c);
                    if (pq().PQgetisnull(r, row, c)) {
                        data[i] = nullptr;
                        continue;
                    }
                    data[i] = pq().PQgetvalue(r, row, c);
                    sizes[i] = std::uint32_t(pq().PQgetlength(r, row, c));
                    if (types[i] == kBoolOid || types[i] == kByteaOid ||
                        types[i] == kTimestampTzOid) {
                        converted[i] = convert(types[i], data[i], sizes[i]);
                        data[i] = converted[i].constData();
                        sizes[i] = std::uint32_t(converted[i].size());
                    }
                }
                rows.append(data.data(), sizes.data());
            }
        });
        return returnsRows;
    }

    qint64 execute(const QString& sql, const QVariantList& parameters) override {
        qint64 changed = 0;
        run(sql, parameters, false, [&](const PGresult* r) {
            changed = std::strtoll(pq().PQcmdTuples(const_cast<PGresult*>(r)), nullptr, 10);
        });
        return changed;
    }

private:
    // Text as every engine gives it: booleans true/false, binary data as its bytes, timestamps
    // with a time zone in UTC.
    static QByteArray convert(Oid type, const char* value, std::uint32_t size) {
        if (type == kBoolOid) return value[0] == 't' ? "true" : "false";
        if (type == kTimestampTzOid) return utcTimestamp(QByteArrayView(value, size));
        std::size_t length = 0;
        unsigned char* bytes =
            pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &length);
        if (!bytes)
            throw Error(errors::CannotConvert, QStringLiteral("Sem memória para um valor."));
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        pq().PQfreemem(bytes);
        return out;
    }

    // Sends the command and hands every result to `take`, then raises the command's failure, if
    // any. Results after a failure are read and dropped, so the connection is ready for the next
    // command.
    template <typename Take>
    void run(const QString& sql, const QVariantList& parameters, bool rowByRow, Take take) {
        if (lost_) throw *lost_;
        const ScannedSql scanned = scanSql(sql, !parameters.isEmpty());
        checkCommand(scanned, parameters.size());
        const QByteArray text = scanned.text.toUtf8();
        const std::size_t n = std::size_t(parameters.size());
        std::vector<QByteArray> storage(n);
        std::vector<const char*> values(n, nullptr);
        std::vector<int> lengths(n, 0), formats(n, 0);
        std::vector<Oid> types(n, 0);  // the server infers each type, as for a literal
        for (std::size_t i = 0; i < n; ++i) {
            const QVariant& v = parameters[qsizetype(i)];
            const ValueKind kind = kindOf(v);
            if (kind == ValueKind::Null) continue;
            storage[i] = parameterText(v);
            values[i] = storage[i].constData();
            lengths[i] = int(storage[i].size());
            if (kind == ValueKind::Bytes) {
                formats[i] = 1;  // bytes as they are
                types[i] = kByteaOid;
            } else if (storage[i].contains('\0')) {
                // A value in text format ends at its first NUL on the way to the server, and no
                // text of the server can hold one: the command would run with another value.
                throw Error(errors::CannotConvert,
                            QStringLiteral("O valor %1 do comando contém o caractere nulo "
                                           "(código 0), que o PostgreSQL não aceita em texto.")
                                .arg(i + 1));
            }
        }
        // A transaction that already failed takes nothing but its end: the settings would fail
        // in it and abort the command with them.
        const PGTransactionStatusType before = transaction_;
        const auto send = [&](bool withSettings) {
            const char* const settingValues[] = {settingsValues_[0].constData(),
                                                 settingsValues_[1].constData()};
            if (withSettings &&
                !pq().PQsendQueryParams(conn_, settingsSql_.constData(),
                                        settingsValues_[1].isEmpty() ? 1 : 2, nullptr,
                                        settingValues, nullptr, nullptr, 0))
                sendFailed();
            if (!pq().PQsendQueryParams(conn_, text.constData(), int(n), types.data(),
                                        values.data(), lengths.data(), formats.data(), 0) ||
                !pq().PQpipelineSync(conn_))
                sendFailed();
            if (rowByRow && !withSettings) pq().PQsetSingleRowMode(conn_);
            flush();
            return collect(withSettings, rowByRow, take);
        };
        const bool withSettings = before != PQTRANS_INERROR;
        std::optional<Failure> failure = send(withSettings);
        // What cannot run in a pipeline (VACUUM, CREATE DATABASE ...) fails before it starts;
        // outside a transaction it runs alone, without the settings.
        if (failure && withSettings && before == PQTRANS_IDLE && failure->state == "25001" &&
            transaction_ == PQTRANS_IDLE)
            failure = send(false);
        if (failure) throw failure->error;
    }

    struct Failure {
        Error error;
        QByteArray state;
    };

    // Reads the results of one pipeline up to its Sync, handing the command's to `take`; the
    // first failure.
    template <typename Take>
    std::optional<Failure> collect(bool withSettings, bool rowByRow, Take& take) {
        std::optional<Failure> failure;
        int query = withSettings ? 0 : 1;  // 0: the settings, 1: the command
        for (;;) {
            const Result r(nextResult());
            if (!r) {  // the end of one query's results
                if (++query == 1 && rowByRow) pq().PQsetSingleRowMode(conn_);
                continue;
            }
            const ExecStatusType status = pq().PQresultStatus(r.get());
            if (status == PGRES_PIPELINE_SYNC) break;
            if (status == PGRES_PIPELINE_ABORTED) continue;
            if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE) {
                if (!failure) {
                    const QString description = describe(r.get());
                    const QByteArray state = pq().PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
                    failure = Failure{
                        Error(numberForState(QString::fromLatin1(state), description), description),
                        state};
                }
                continue;
            }
            if (failure || query == 0) continue;
            try {
                take(r.get());
            } catch (const Error& e) {
                failure = Failure{e, {}};
            }
        }
        if (pq().PQstatus(conn_) == CONNECTION_BAD) lose(message());
        transaction_ = pq().PQtransactionStatus(conn_);
        return failure;
    }

    [[noreturn]] void sendFailed() {
        if (pq().PQstatus(conn_) == CONNECTION_BAD) lose(message());
        throw Error(errors::CommandError, message());
    }

    QString message() const { return textOf(conn_ ? pq().PQerrorMessage(conn_) : nullptr); }

    // Waits until the socket is ready for `events`; false when `timeout` (negative: none) ran out.
    bool waitFor(short events, std::chrono::milliseconds timeout) {
        const int fd = pq().PQsocket(conn_);
        if (fd < 0) lose(message());
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            int ms = -1;
            if (timeout.count() >= 0) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                ms = int(std::max<qint64>(0, left.count()));
            }
            pollfd p{fd, events, 0};
            const int ready = ::poll(&p, 1, ms);
            if (ready > 0) return true;
            if (ready == 0) return false;
            if (errno != EINTR) lose(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }

    std::chrono::milliseconds commandTimeout() const {
        return std::chrono::milliseconds(timeoutSeconds_ > 0 ? timeoutSeconds_ * 1000 : -1);
    }

    void flush() {
        for (;;) {
            const int r = pq().PQflush(conn_);
            if (r == 0) return;
            if (r < 0) lose(message());
            if (!waitFor(POLLOUT | POLLIN, commandTimeout())) timeOut();
            if (!pq().PQconsumeInput(conn_)) connectionFailed();
        }
    }

    PGresult* nextResult() {
        while (pq().PQisBusy(conn_)) {
            if (!waitFor(POLLIN, commandTimeout())) timeOut();
            if (!pq().PQconsumeInput(conn_)) connectionFailed();
        }
        return pq().PQgetResult(conn_);
    }

    // Reading failed: what the server said before the line went is in the connection's message
    // once the input read so far is parsed.
    [[noreturn]] void connectionFailed() {
        pq().PQisBusy(conn_);
        lose(message());
    }

    [[noreturn]] void lose(const QString& description) {
        lost_ =
            Error(errors::ConnectionLost,
                  description.isEmpty() ? QStringLiteral("A conexão com o servidor foi perdida.")
                                        : description);
        finish();
        throw *lost_;
    }

    void finish() {
        {
            const std::lock_guard lock(cancelMutex_);
            cancel_.reset();
        }
        if (conn_) pq().PQfinish(conn_);
        conn_ = nullptr;
    }

    // The command got no answer in time: a cancel request goes to the server, and the answer to
    // it is awaited a little longer. Without one, the connection is given up.
    [[noreturn]] void timeOut() {
        CancelHandle handle;
        {
            const std::lock_guard lock(cancelMutex_);
            handle = cancel_;
        }
        const auto request = sendCancel(std::move(handle));
        const auto deadline = Clock::now() + kCancelGrace;
        const bool answered = drainUntil(deadline);
        {
            std::unique_lock lock(request->mutex);
            request->done.wait_until(lock, deadline, [&] { return request->finished; });
        }
        const QString what =
            QStringLiteral("O servidor não respondeu ao comando em %1 s").arg(timeoutSeconds_);
        if (answered) {
            transaction_ = pq().PQtransactionStatus(conn_);
            throw Error(errors::CommandTimeout,
                        what + QStringLiteral("; o comando foi cancelado."));
        }
        finish();
        lost_ = Error(errors::ConnectionLost,
                      what + QStringLiteral(" nem ao pedido de cancelamento; a conexão foi "
                                            "encerrada."));
        throw Error(errors::CommandTimeout, what + QStringLiteral("; a conexão foi encerrada."));
    }

    // Reads and drops the rest of the command's results, up to its Sync; false when the
    // deadline came first.
    bool drainUntil(Clock::time_point deadline) {
        for (;;) {
            while (pq().PQisBusy(conn_)) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0 || !waitFor(POLLIN, left)) return false;
                if (!pq().PQconsumeInput(conn_)) connectionFailed();
            }
            const Result r(pq().PQgetResult(conn_));
            if (r && pq().PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) return true;
        }
    }

    PGconn* conn_;
    int timeoutSeconds_;
    QByteArray settingsSql_;
    QByteArray settingsValues_[2];  // the lock wait, the search path
    std::mutex cancelMutex_;
    CancelHandle cancel_;  // guarded by cancelMutex_
    PGTransactionStatusType transaction_ = PQTRANS_IDLE;
    std::optional<Error> lost_;
};

}  // namespace

std::unique_ptr<Engine> openPostgres(const ConnectionSettings& settings, const QString& user,
                                     const QString& password) {
    QStringList ports;
    for (int port : settings.ports) ports << QString::number(port);
    const QByteArray host = settings.hosts.join(QChar(',')).toUtf8();
    const QByteArray port = ports.join(QChar(',')).toUtf8();
    const QByteArray database = settings.database.toUtf8();
    const QByteArray userName = (user.isEmpty() ? settings.user : user).toUtf8();
    const QByteArray secret = (password.isEmpty() ? settings.password : password).toUtf8();
    const QByteArray timeout = settings.connectTimeoutSeconds > 0
                                   ? QByteArray::number(settings.connectTimeoutSeconds)
                                   : QByteArray();
    const QByteArray role = settings.targetSessionAttrs.toUtf8();
    // An empty value leaves the setting to libpq's defaults (PGPASSWORD, ~/.pgpass ...).
    const char* const keywords[] = {"host",
                                    "port",
                                    "dbname",
                                    "user",
                                    "password",
                                    "connect_timeout",
                                    "client_encoding",
                                    "target_session_attrs",
                                    nullptr};
    const char* const values[] = {host.constData(),
                                  port.constData(),
                                  database.constData(),
                                  userName.constData(),
                                  secret.constData(),
                                  timeout.constData(),
                                  "UTF8",
                                  role.constData(),
                                  nullptr};
    loadLibPq();
    PGconn* conn = pq().PQconnectdbParams(keywords, values, 0);
    if (!conn) throw Error(errors::CannotConnect, QStringLiteral("Sem memória para a conexão."));
    if (pq().PQstatus(conn) != CONNECTION_OK || pq().PQsetnonblocking(conn, 1) != 0 ||
        !pq().PQenterPipelineMode(conn)) {
        const QString text = textOf(pq().PQerrorMessage(conn));
        const bool refused =
            text.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive) ||
            pq().PQconnectionNeedsPassword(conn);
        pq().PQfinish(conn);
        throw Error(refused ? errors::AuthenticationFailed : errors::CannotConnect, text);
    }
    pq().PQsetNoticeProcessor(conn, dropNotice, nullptr);
    return std::make_unique<PgEngine>(conn, settings);
}

}  // namespace platform::db::detail
