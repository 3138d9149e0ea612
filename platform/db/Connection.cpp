/*
 * Opens, reopens and closes a connection's engine, runs its commands, and masks secrets and values
 * out of every failure description that leaves this layer. open() and openLike() build or share an
 * immutable Opening (string, settings, user, password, texts to mask), which openWith() turns into
 * an engine. Commands pass through beforeCommand(), which handles a broken transaction or a lost
 * link. On error they go through afterFailure() and rethrowMasked(). The mutex guards engine and
 * opening against cancel() and openLike() from other threads; the owner thread reads them without
 * it.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionPrivate.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/SqlText.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace platform::db {

namespace {

// Replaces each occurrence of value with ****, scanning left to right. Unless anywhere is set, an
// occurrence counts only where it stands apart: on each side the neighbouring character is not a
// word character, or the value's own end there is not one.
QString maskedOnce(const QString& text, const QString& value, bool anywhere) {
    QString out;
    qsizetype from = 0;
    qsizetype at;
    while ((at = text.indexOf(value, from)) >= 0) {
        const qsizetype end = at + value.size();
        const bool apart =
            anywhere ||
            ((at == 0 || !isWordChar(text[at - 1]) || !isWordChar(value.front())) &&
             (end == text.size() || !isWordChar(text[end]) || !isWordChar(value.back())));
        if (apart) {
            out += QStringView(text).mid(from, at - from);
            out += QLatin1String("****");
            from = end;
        } else {
            // Not apart: copy one character and search again from the next, so an overlapping
            // later occurrence is still found. For value "a" in "casa" both matches follow a
            // letter, and the text comes back unchanged.
            out += QStringView(text).mid(from, at + 1 - from);
            from = at + 1;
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace

QString masked(const QString& text, const QStringList& secrets, const QStringList& values) {
    struct Item {
        QString value;
        bool anywhere;
    };
    std::vector<Item> items;
    const auto add = [&](const QString& value, bool secret) {
        if (value.trimmed().isEmpty()) return;
        // A secret shorter than three characters is masked only where it stands apart, like a
        // value, so a one-letter password does not blank out every matching letter.
        const bool anywhere = secret && value.size() >= 3;
        items.push_back({value, anywhere});
        // Descriptions are made one line: the value as it then reads.
        const QString inOneLine = oneLine(value);
        if (inOneLine != value) items.push_back({inOneLine.trimmed(), anywhere});
    };
    for (const QString& s : secrets) add(s, true);
    for (const QString& v : values) add(v, false);
    // The longest first, so that a value holding another is masked whole.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.value.size() > b.value.size(); });
    QString out = text;
    // An empty value is skipped, since indexOf would find it at every position.
    for (const Item& item : items)
        if (!item.value.isEmpty()) out = maskedOnce(out, item.value, item.anywhere);
    return out;
}

Connection::Connection() : d(std::make_unique<ConnectionPrivate>()) {}

Connection::~Connection() {
    // closeQuietly() never throws, so destroying an open connection releases its engine without
    // raising.
    d->closeQuietly();
}

State Connection::state() const {
    return d->engine ? State::Open : State::Closed;
}

const QString& Connection::connectionString() const {
    return d->connectionString;
}

void Connection::setConnectionString(const QString& text) {
    if (d->engine)
        throw Error(errors::ObjectOpen,
                    QStringLiteral("A operação não é permitida com a conexão aberta."));
    d->connectionString = text;
}

CursorLocation Connection::cursorLocation() const {
    return d->cursorLocation;
}

void Connection::setCursorLocation(CursorLocation location) {
    d->cursorLocation = location;
}

int Connection::mode() const {
    return d->mode;
}

void Connection::setMode(int mode) {
    d->mode = mode;
}

Provider Connection::provider() const {
    return d->provider;
}

void Connection::open(const QString& connectionString, const QString& user, const QString& password,
                      int /*options*/) {
    if (d->engine) throw Error(errors::ObjectOpen, QStringLiteral("A conexão já está aberta."));
    // An empty argument keeps the string already set, so open() after setConnectionString() uses
    // that one.
    if (!connectionString.isEmpty()) d->connectionString = connectionString;
    if (user.contains(QChar(0)) || password.contains(QChar(0)))
        throw Error(errors::InvalidArgument,
                    QStringLiteral("O nome do usuário ou a senha contém um caractere nulo."));
    auto opening = std::make_shared<ConnectionPrivate::Opening>();
    opening->connectionString = d->connectionString;
    opening->user = user;
    opening->password = password;
    // The password is a secret and the user name a value, so masked() hides the password wherever
    // it stands (from three characters) and the user name only where it stands apart.
    if (!password.isEmpty()) opening->secrets << password;
    if (!user.isEmpty()) opening->values << user;
    try {
        opening->settings = parseConnectionString(d->connectionString);
    } catch (const Error& e) {
        // A parse failure is masked with the given user name and password only, because the
        // string's own secrets are known only once it parses.
        throw Error(e.number(), masked(e.description(), opening->secrets, opening->values));
    }
    // The string's passwords and other values join the mask lists, so every later failure of this
    // connection hides them too.
    opening->secrets << opening->settings.secrets;
    opening->values << opening->settings.values;
    d->openWith(std::move(opening));
}

void Connection::openLike(const Connection& other) {
    if (d->engine) throw Error(errors::ObjectOpen, QStringLiteral("A conexão já está aberta."));
    std::shared_ptr<const ConnectionPrivate::Opening> opening;
    {
        // other is used on its own thread, so its opening is read under its mutex; holding the
        // shared pointer keeps that Opening alive even if other closes afterwards.
        const std::lock_guard lock(other.d->mutex);
        if (other.d->engine) opening = other.d->opening;
    }
    if (!opening)
        throw Error(errors::ObjectClosed,
                    QStringLiteral("A conexão de origem está fechada: não há como abrir outra "
                                   "igual."));
    d->connectionString = opening->connectionString;
    d->openWith(std::move(opening));
}

void Connection::close() {
    // requireOpen() throws on a closed connection, so close() fails there, while the destructor's
    // closeQuietly() does not.
    d->requireOpen();
    d->closeQuietly();
}

void Connection::cancel() {
    // The lock keeps closeQuietly() or a reopen from destroying the engine while cancel() reaches
    // it from another thread.
    const std::lock_guard lock(d->mutex);
    if (d->engine) d->engine->cancel();
}

qint64 Connection::execute(const QString& sql, const QVariantList& parameters) {
    return d->execute(sql, parameters);
}

namespace {

std::unique_ptr<detail::Engine> openEngine(const ConnectionPrivate::Opening& opening) {
    const ConnectionSettings& settings = opening.settings;
    switch (settings.provider) {
        case Provider::SQLite:
            return detail::openSqlite(settings);
        case Provider::PostgreSQL:
            return detail::openPostgres(settings, opening.user, opening.password);
        case Provider::Odbc:
            break;
    }
    // Odbc, and any provider value the switch does not name, opens through ODBC.
    return detail::openOdbc(settings, opening.user, opening.password);
}

}  // namespace

void ConnectionPrivate::openWith(std::shared_ptr<const Opening> next) {
    std::unique_ptr<detail::Engine> fresh;
    // The engine is opened before the lock is taken, so a slow connect does not hold up cancel()
    // or openLike() on other threads. A failure leaves engine and opening as they were.
    try {
        fresh = openEngine(*next);
    } catch (const Error& e) {
        throw Error(e.number(), masked(e.description(), next->secrets, next->values));
    }
    const std::lock_guard lock(mutex);
    engine = std::move(fresh);
    owner = std::this_thread::get_id();
    provider = next->settings.provider;
    opening = std::move(next);
    brokenTransaction = false;
}

void ConnectionPrivate::closeQuietly() noexcept {
    // gone is declared before the lock, so it is destroyed after the lock is released: the old
    // engine shuts down outside the mutex.
    std::unique_ptr<detail::Engine> gone;
    const std::lock_guard lock(mutex);
    gone = std::move(engine);
    opening.reset();
    brokenTransaction = false;
}

void ConnectionPrivate::requireOpen() const {
    if (!engine)
        throw Error(errors::ObjectClosed,
                    QStringLiteral("A operação não é permitida com a conexão fechada."));
    Q_ASSERT_X(owner == std::this_thread::get_id(), "platform::db::Connection",
               "a command on a connection from a thread other than its owner thread");
}

void ConnectionPrivate::rethrowMasked(const Error& e) const {
    throw Error(e.number(), masked(e.description(), opening->secrets, opening->values));
}

bool ConnectionPrivate::beforeCommand(const QString& sql) {
    requireOpen();
    // A link that went while idle is opened again before the command, which then never meets
    // the loss; unless a transaction was open on it.
    if (engine->checkLink() && engine->inTransaction()) brokenTransaction = true;
    // A broken transaction blocks every command until it is ended. ROLLBACK returns false, so
    // execute() gives 0 and fetch() gives false without running. COMMIT clears the state but
    // throws. Anything else throws and keeps the state.
    if (brokenTransaction) {
        switch (detail::transactionVerb(sql)) {
            case detail::TransactionVerb::Rollback:
                brokenTransaction = false;
                return false;
            case detail::TransactionVerb::Commit:
                brokenTransaction = false;
                throw Error(errors::ConnectionLost,
                            QStringLiteral("A conexão com o servidor foi perdida durante a "
                                           "transação, que o servidor desfez: ela não pode ser "
                                           "confirmada."));
            default:
                throw Error(errors::ConnectionLost,
                            QStringLiteral("A conexão com o servidor foi perdida durante uma "
                                           "transação, que o servidor desfez: os comandos dela "
                                           "falham até que ela seja encerrada."));
        }
    }
    if (engine->lost()) {
        // The next command after a loss opens the link again with the same settings (the same
        // host list), trying for up to Connect Timeout: a standby being promoted takes a moment
        // to accept writes.
        const auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::seconds(std::max(0, opening->settings.connectTimeoutSeconds));
        constexpr std::chrono::milliseconds kPause{250};
        std::unique_ptr<detail::Engine> fresh;
        for (;;) {
            try {
                fresh = openEngine(*opening);
                break;
            } catch (const Error& e) {
                // A rejected login is not retried. Otherwise tries repeat every 250 ms until the
                // next pause would reach the deadline. With Connect Timeout=0 the first failure
                // throws; with 1 and instant failures, tries run at 0, 250, 500 and 750 ms.
                if (e.number() == errors::AuthenticationFailed ||
                    std::chrono::steady_clock::now() + kPause >= deadline)
                    throw Error(errors::ConnectionLost,
                                masked(QStringLiteral("A conexão com o servidor foi perdida e não "
                                                      "pôde ser reaberta: ") +
                                           e.description(),
                                       opening->secrets, opening->values));
            }
            std::this_thread::sleep_for(kPause);
        }
        const std::lock_guard lock(mutex);
        engine = std::move(fresh);
    }
    return true;
}

void ConnectionPrivate::afterFailure(const QString& sql, bool wasInTransaction) {
    // A transaction is marked broken only when the failure left the link lost and a transaction
    // was open before the command. A failed COMMIT or ROLLBACK ended it already, so it is not
    // marked.
    if (!engine->lost() || !wasInTransaction) return;
    const detail::TransactionVerb verb = detail::transactionVerb(sql);
    if (verb != detail::TransactionVerb::Commit && verb != detail::TransactionVerb::Rollback)
        brokenTransaction = true;
}

qint64 ConnectionPrivate::execute(const QString& sql, const QVariantList& parameters) {
    if (!beforeCommand(sql)) return 0;
    // Read before the command runs, because afterFailure() needs the transaction state from before
    // a failure that may change it.
    const bool wasInTransaction = engine->inTransaction();
    try {
        return engine->execute(sql, parameters);
    } catch (const Error& e) {
        afterFailure(sql, wasInTransaction);
        rethrowMasked(e);
    }
}

bool ConnectionPrivate::fetch(const QString& sql, const QVariantList& parameters,
                              QStringList& names, RowStore& rows) {
    // Same flow as execute(): a rollback counted as done returns false, as for no rows.
    if (!beforeCommand(sql)) return false;
    const bool wasInTransaction = engine->inTransaction();
    try {
        return engine->fetch(sql, parameters, names, rows);
    } catch (const Error& e) {
        afterFailure(sql, wasInTransaction);
        rethrowMasked(e);
    }
}

}  // namespace platform::db
