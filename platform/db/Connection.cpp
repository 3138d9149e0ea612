#include "platform/db/Connection.h"

#include "platform/db/Engine.h"
#include "platform/db/Error.h"

#include <QSqlDatabase>

#include <atomic>

namespace platform::db {

namespace {
std::atomic<quint64> nextConnection{1};
}  // namespace

QString redacted(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets)
        if (secret.size() >= 3) text.replace(secret, QStringLiteral("****"));
    return text;
}

Connection::Connection()
    : name_(QStringLiteral("platform.db.%1").arg(nextConnection.fetch_add(1))) {}

Connection::~Connection() {
    closeQuietly();
}

void Connection::setConnectionString(const QString& text) {
    if (engine_)
        throw Error(errors::ObjectOpen,
                    QStringLiteral("A operação não é permitida com a conexão aberta."));
    connectionString_ = text;
}

void Connection::open(const QString& connectionString, const QString& user, const QString& password,
                      int /*options*/) {
    if (engine_) throw Error(errors::ObjectOpen, QStringLiteral("A conexão já está aberta."));
    if (!connectionString.isEmpty()) connectionString_ = connectionString;
    QStringList secrets;
    if (!password.isEmpty()) secrets << password;
    try {
        const ConnectionSettings settings = parseConnectionString(connectionString_);
        secrets << settings.secrets;
        if (settings.provider == Provider::SQLite)
            engine_ = detail::openSqlite(name_, settings);
        else
            engine_ = detail::openQtSql(name_, settings, user, password);
        provider_ = settings.provider;
        secrets_ = secrets;
    } catch (const Error& e) {
        closeQuietly();
        throw Error(e.number(), redacted(e.description(), secrets));
    }
}

void Connection::close() {
    requireOpen();
    closeQuietly();
}

void Connection::closeQuietly() noexcept {
    engine_.reset();
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    secrets_.clear();
}

void Connection::requireOpen() const {
    if (!engine_)
        throw Error(errors::ObjectClosed,
                    QStringLiteral("A operação não é permitida com a conexão fechada."));
}

void Connection::rethrowRedacted(const Error& e) const {
    throw Error(e.number(), redacted(e.description(), secrets_));
}

qint64 Connection::execute(const QString& sql, const QVariantList& parameters) {
    requireOpen();
    try {
        return engine_->execute(sql, parameters);
    } catch (const Error& e) {
        rethrowRedacted(e);
    }
}

bool Connection::fetch(const QString& sql, const QVariantList& parameters, QStringList& names,
                       RowStore& rows) {
    requireOpen();
    try {
        return engine_->fetch(sql, parameters, names, rows);
    } catch (const Error& e) {
        rethrowRedacted(e);
    }
}

}  // namespace platform::db
