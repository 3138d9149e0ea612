// The ODBC engine on the driver manager's API. Values are bound to the ? placeholders; every cell
// is read as text (binary data as its bytes) and goes into the row store, so a value reads as the
// same text as on the other engines.
//
// The waits are bounded as far as the driver manager and the driver allow: Connect Timeout
// becomes SQL_ATTR_LOGIN_TIMEOUT, Command Timeout SQL_ATTR_QUERY_TIMEOUT on every statement and
// SQL_ATTR_CONNECTION_TIMEOUT on the connection; how each is kept is the driver's affair. A
// failure that the driver reports as a broken link, or after which SQL_ATTR_CONNECTION_DEAD says
// so, makes the connection lost: every later command fails with its description.

#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/SqlText.h"

#include <sql.h>
#include <sqlext.h>

#include <QTimeZone>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace platform::db::detail {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide text is UTF-16");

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

class Statement {
public:
    explicit Statement(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_); }
    ~Statement() {
        if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT get() const { return handle_; }

private:
    SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

class OdbcEngine final : public Engine {
public:
    OdbcEngine(SQLHENV env, SQLHDBC dbc, int commandTimeoutSeconds)
        : env_(env), dbc_(dbc), timeoutSeconds_(commandTimeoutSeconds) {}
    ~OdbcEngine() override {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    OdbcEngine(const OdbcEngine&) = delete;
    OdbcEngine& operator=(const OdbcEngine&) = delete;

    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows) override {
        Statement st(dbc_);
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

    qint64 execute(const QString& sql, const QVariantList& parameters) override {
        Statement st(dbc_);
        run(st, sql, parameters);
        SQLLEN changed = 0;
        if (!SQL_SUCCEEDED(SQLRowCount(st.get(), &changed))) return 0;
        return changed;
    }

private:
    void run(Statement& st, const QString& sql, const QVariantList& parameters) {
        if (lost_) throw *lost_;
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

    [[noreturn]] void lose(const QString& description) {
        lost_ = Error(errors::ConnectionLost,
                      description.isEmpty()
                          ? QStringLiteral("A conexão com a fonte de dados foi perdida.")
                          : description);
        throw *lost_;
    }

    SQLHENV env_;
    SQLHDBC dbc_;
    int timeoutSeconds_;
    std::optional<Error> lost_;
    std::optional<bool> textsHoldNul_;
};

}  // namespace

std::unique_ptr<Engine> openOdbc(const ConnectionSettings& settings, const QString& user,
                                 const QString& password) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw Error(errors::CannotConnect,
                    QStringLiteral("O gerenciador de drivers ODBC não está disponível."));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        const QString text = diagnostics(SQL_HANDLE_ENV, env);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw Error(errors::CannotConnect, text);
    }
    const auto seconds = [](int s) { return reinterpret_cast<SQLPOINTER>(SQLULEN(s)); };
    if (settings.connectTimeoutSeconds > 0)
        SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, seconds(settings.connectTimeoutSeconds), 0);
    if (settings.commandTimeoutSeconds > 0)
        SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, seconds(settings.commandTimeoutSeconds),
                          0);
    QString text = settings.odbc;
    while (text.endsWith(QChar(';'))) text.chop(1);
    if (!user.isEmpty()) text += QStringLiteral(";UID=") + braced(user);
    if (!password.isEmpty()) text += QStringLiteral(";PWD=") + braced(password);
    std::u16string connection = wide(text);
    const SQLRETURN r =
        SQLDriverConnectW(dbc, nullptr, wideData(connection), SQLSMALLINT(connection.size()),
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        QString state;
        const QString description = diagnostics(SQL_HANDLE_DBC, dbc, &state);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        const bool refused =
            state.startsWith(QLatin1String("28")) ||
            description.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive) ||
            description.contains(QLatin1String("login failed"), Qt::CaseInsensitive);
        throw Error(refused ? errors::AuthenticationFailed : errors::CannotConnect, description);
    }
    return std::make_unique<OdbcEngine>(env, dbc, settings.commandTimeoutSeconds);
}

}  // namespace platform::db::detail
