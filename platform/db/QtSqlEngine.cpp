// The PostgreSQL and ODBC engines, through Qt's QPSQL and QODBC drivers.

#include "platform/db/Engine.h"
#include "platform/db/Error.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace platform::db::detail {

namespace {

// Lock failures that some ODBC drivers report as a general error (SQLSTATE HY000) or without a
// state: PostgreSQL's texts, SQL Server's lock time-out (1222), Oracle's busy resource (ORA-00054,
// ORA-30006).
bool textSaysLocked(const QString& text) {
    // The phrases are matched case-insensitively anywhere in the message, so a driver that wraps
    // the server text in its own prefix still matches.
    static const char* const phrases[] = {"lock timeout",          "could not obtain lock",
                                          "deadlock detected",     "could not serialize access",
                                          "lock request time out", "resource busy"};
    for (const char* phrase : phrases)
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive)) return true;
    return false;
}

// Maps a SQLSTATE, or failing that the message text, to the program's error number. Exact states
// are tested before the two-character class prefixes, and the text is consulted only when the
// state is empty or HY000, so a specific state is never overridden by wording. Example: "23505"
// falls to the "23" prefix and gives ConstraintViolated; HY000 with "deadlock detected" in the
// text gives Locked.
qint32 numberForState(const QString& state, const QString& text) {
    static const QStringList locked{"55P03", "40P01", "40001", "HYT00", "HYT01"};
    if (locked.contains(state)) return errors::Locked;
    static const QStringList noTable{"42P01", "42S02", "S0002"};
    static const QStringList noColumn{"42703", "42S22", "S0022"};
    if (noTable.contains(state)) return errors::NoSuchTable;
    if (noColumn.contains(state)) return errors::NoSuchColumn;
    if (state == QLatin1String("42501")) return errors::PermissionDenied;
    if (state.startsWith(QLatin1String("23"))) return errors::ConstraintViolated;
    if (state.startsWith(QLatin1String("22"))) return errors::CannotConvert;
    if (state.startsWith(QLatin1String("28"))) return errors::AuthenticationFailed;
    if (state.startsWith(QLatin1String("08"))) return errors::CannotConnect;
    if ((state.isEmpty() || state == QLatin1String("HY000")) && textSaysLocked(text))
        return errors::Locked;
    return errors::CommandError;
}

// The engine's message; of the server's, the first line (the rest points into the SQL text).
QString describe(const QSqlError& e, Provider provider) {
    // The database's own message is preferred; the driver's generic text is the fallback when the
    // server sent none.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) return e.text().trimmed();
    // Only PostgreSQL messages are cut; ODBC texts are returned whole, which openFailed relies on
    // when it passes Provider::Odbc to keep the full connection message.
    if (provider == Provider::PostgreSQL) text = text.section(QChar('\n'), 0, 0).trimmed();
    return text;
}

// The SQLSTATE of the ODBC statement's first diagnostic record, read from the statement handle
// (the Qt driver keeps only the text).
QString odbcState(const QSqlQuery& query) {
    // Each step returns an empty state instead of failing, so a missing result, a handle of
    // another type or a failed diagnostic call all end in numberForState's text-based fallback.
    const QSqlResult* result = query.result();
    if (!result) return {};
    const QVariant handle = result->handle();
    // The variant must hold a void* before its data is reinterpreted as an SQLHANDLE.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "void*") != 0) return {};
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    if (!statement) return {};
    // The extra zeroed byte keeps the five-character state terminated for fromLatin1.
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // The message buffer is null with length 0, so only the state and the native code are filled.
    const SQLRETURN r =
        SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length);
    if (!SQL_SUCCEEDED(r)) return {};
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

// Turns a driver value into the bytes RowStore keeps, in the forms Field later parses:
// "true"/"false" for booleans, the shortest round-trip 'g' form for doubles (with a point, so
// QLocale::c() reads it back), and ISO dates and times to the second.
QByteArray bytesOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString().toUtf8();
        case QMetaType::QByteArray:
            return v.toByteArray();
        case QMetaType::Bool:
            return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        case QMetaType::Double:
        case QMetaType::Float:
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        // Integers and any other type go through toString.
        default:
            return v.toString().toUtf8();
    }
}

// Engine over one open QSqlDatabase; every call builds a fresh QSqlQuery on it, and every failure
// leaves through fail() as an Error.
class QtSqlEngine final : public Engine {
public:
    QtSqlEngine(QSqlDatabase db, Provider provider) : db_(std::move(db)), provider_(provider) {}

    // Runs the statement, then copies every row into a RowStore so nothing stays tied to the
    // driver after return; false means the statement produced no result set.
    bool fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
               RowStore& rows) override {
        QSqlQuery query(db_);
        // Forward-only lets the driver stream rows instead of keeping them for scrolling, since
        // each row is read once.
        query.setForwardOnly(true);
        // HighPrecision keeps numeric values exact rather than rounding them through double.
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        run(query, sql, parameters);
        // A statement that is not a SELECT has already run by now; callers take false as "no
        // record set".
        if (!query.isSelect()) return false;
        const QSqlRecord record = query.record();
        const int columns = record.count();
        names.clear();
        for (int c = 0; c < columns; ++c) names << record.fieldName(c);
        rows = RowStore(columns);
        // cells owns each column's bytes until append copies them; data and sizes are the parallel
        // arrays RowStore::append reads.
        std::vector<QByteArray> cells(static_cast<std::size_t>(columns));
        std::vector<const char*> data(std::size_t(columns), nullptr);
        std::vector<std::uint32_t> sizes(std::size_t(columns), 0);
        while (query.next()) {
            for (int c = 0; c < columns; ++c) {
                const std::size_t i = std::size_t(c);
                if (query.isNull(c)) {
                    // A null pointer is how append marks SQL NULL; the stale size left for that
                    // column is ignored.
                    data[i] = nullptr;
                    continue;
                }
                cells[i] = bytesOf(query.value(c));
                // An empty value must still get a non-null pointer, or append would store it as
                // NULL instead of an empty string.
                data[i] = cells[i].isNull() ? "" : cells[i].constData();
                sizes[i] = std::uint32_t(cells[i].size());
            }
            rows.append(data.data(), sizes.data());
        }
        // next() returns false both at the end and on a fetch error, so the error is checked after
        // the loop.
        if (query.lastError().isValid()) fail(query);
        return true;
    }

    qint64 execute(const QString& sql, const QVariantList& parameters) override {
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        run(query, sql, parameters);
        // Qt reports -1 when the driver cannot tell the count.
        return query.numRowsAffected();
    }

private:
    // Without parameters the text runs directly; with them it is prepared and the values bound
    // positionally in list order, so their count and order must match the ? placeholders.
    void run(QSqlQuery& query, const QString& sql, const QVariantList& parameters) {
        bool ok;
        if (parameters.isEmpty()) {
            ok = query.exec(sql);
        } else {
            ok = query.prepare(sql);
            if (ok) {
                for (const QVariant& p : parameters) query.addBindValue(p);
                ok = query.exec();
            }
        }
        if (!ok) fail(query);
    }

    [[noreturn]] void fail(const QSqlQuery& query) {
        const QSqlError e = query.lastError();
        const QString text = describe(e, provider_);
        // The ODBC state is read from the statement handle; for PostgreSQL the error's native code
        // is taken as the state.
        const QString state = provider_ == Provider::Odbc ? odbcState(query) : e.nativeErrorCode();
        throw Error(numberForState(state, text), text);
    }

    QSqlDatabase db_;
    Provider provider_;
};

[[noreturn]] void openFailed(const QSqlError& e) {
    // Describing as ODBC keeps the whole message, whose wording is then searched for a rejected
    // login.
    const QString text = describe(e, Provider::Odbc);
    const bool refused =
        text.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("login failed"), Qt::CaseInsensitive);
    throw Error(refused ? errors::AuthenticationFailed : errors::CannotConnect, text);
}

}  // namespace

// Registers a Qt connection under connectionName, configures it from the settings and opens it; a
// missing driver or a failed open throws, and no engine is returned.
std::unique_ptr<Engine> openQtSql(const QString& connectionName, const ConnectionSettings& settings,
                                  const QString& user, const QString& password) {
    const bool odbc = settings.provider == Provider::Odbc;
    const QString driver = odbc ? QStringLiteral("QODBC") : QStringLiteral("QPSQL");
    // Qt replaces a connection already registered under the same name, so each open connection
    // needs its own name.
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
    if (!db.isValid())
        throw Error(errors::CannotConnect,
                    QStringLiteral("O driver %1 não está disponível.").arg(driver));
    if (odbc) {
        db.setDatabaseName(settings.odbcDatabaseName);
        // For ODBC, empty credentials leave the data source's own login in place; PostgreSQL
        // instead falls back to the stored user and password.
        if (!user.isEmpty()) db.setUserName(user);
        if (!password.isEmpty()) db.setPassword(password);
    } else {
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(user.isEmpty() ? settings.user : user);
        db.setPassword(password.isEmpty() ? settings.password : password);
        // Session settings go with the start-up packet, saving a round trip each: the lock wait
        // and the server's notices, which would go to the standard error stream (failures still
        // arrive). They come after the environment's PGOPTIONS, which this option replaces.
        QString options = qEnvironmentVariable("PGOPTIONS");
        // Backslashes are doubled before quotes are escaped; in the other order the backslashes
        // added for the quotes would be doubled too. Example: -c search_path='a' becomes -c
        // search_path=\'a\' inside the quoted option.
        options.replace(QChar('\\'), QLatin1String("\\\\"))
            .replace(QChar('\''), QLatin1String("\\'"));
        options = QStringLiteral("options='%1 -c lock_timeout=%2 -c client_min_messages=warning'")
                      .arg(options)
                      .arg(settings.lockTimeoutMs);
        // connect_timeout is added only when positive, joined to the options with a semicolon.
        if (settings.connectTimeoutSeconds > 0)
            options += QStringLiteral(";connect_timeout=%1").arg(settings.connectTimeoutSeconds);
        db.setConnectOptions(options);
    }
    if (!db.open()) openFailed(db.lastError());
    // The engine takes a copy of the QSqlDatabase handle, which refers to the same registered
    // connection.
    return std::make_unique<QtSqlEngine>(db, settings.provider);
}

}  // namespace platform::db::detail
