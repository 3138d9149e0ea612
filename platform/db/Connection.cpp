#include "platform/db/Connection.h"

#include "platform/db/ConnectionPrivate.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

#include <algorithm>
#include <vector>

namespace platform::db {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QChar('_');
}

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
        const bool anywhere = secret && value.size() >= 3;
        items.push_back({value, anywhere});
        // Descriptions are made one line: the value as it then reads.
        QString oneLine = value;
        oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
        oneLine.replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
        if (oneLine != value) items.push_back({oneLine.trimmed(), anywhere});
    };
    for (const QString& s : secrets) add(s, true);
    for (const QString& v : values) add(v, false);
    // The longest first, so that a value holding another is masked whole.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.value.size() > b.value.size(); });
    QString out = text;
    for (const Item& item : items)
        if (!item.value.isEmpty()) out = maskedOnce(out, item.value, item.anywhere);
    return out;
}

Connection::Connection() : d(std::make_unique<ConnectionPrivate>()) {}

Connection::~Connection() {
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
    if (!connectionString.isEmpty()) d->connectionString = connectionString;
    QStringList secrets;
    QStringList values;
    if (!password.isEmpty()) secrets << password;
    if (!user.isEmpty()) values << user;
    try {
        const ConnectionSettings settings = parseConnectionString(d->connectionString);
        secrets << settings.secrets;
        values << settings.values;
        switch (settings.provider) {
            case Provider::SQLite:
                d->engine = detail::openSqlite(settings);
                break;
            case Provider::PostgreSQL:
                d->engine = detail::openPostgres(settings, user, password);
                break;
            case Provider::Odbc:
                d->engine = detail::openOdbc(settings, user, password);
                break;
        }
        d->provider = settings.provider;
        d->secrets = secrets;
        d->values = values;
    } catch (const Error& e) {
        d->closeQuietly();
        throw Error(e.number(), masked(e.description(), secrets, values));
    }
}

void Connection::close() {
    d->requireOpen();
    d->closeQuietly();
}

qint64 Connection::execute(const QString& sql, const QVariantList& parameters) {
    return d->execute(sql, parameters);
}

void ConnectionPrivate::closeQuietly() noexcept {
    engine.reset();
    secrets.clear();
    values.clear();
}

void ConnectionPrivate::requireOpen() const {
    if (!engine)
        throw Error(errors::ObjectClosed,
                    QStringLiteral("A operação não é permitida com a conexão fechada."));
}

void ConnectionPrivate::rethrowMasked(const Error& e) const {
    throw Error(e.number(), masked(e.description(), secrets, values));
}

qint64 ConnectionPrivate::execute(const QString& sql, const QVariantList& parameters) {
    requireOpen();
    try {
        return engine->execute(sql, parameters);
    } catch (const Error& e) {
        rethrowMasked(e);
    }
}

bool ConnectionPrivate::fetch(const QString& sql, const QVariantList& parameters,
                              QStringList& names, RowStore& rows) {
    requireOpen();
    try {
        return engine->fetch(sql, parameters, names, rows);
    } catch (const Error& e) {
        rethrowMasked(e);
    }
}

}  // namespace platform::db
