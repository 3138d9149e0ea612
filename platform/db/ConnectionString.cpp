/*
 * Parses a connection string into ConnectionSettings. split() cuts the text into name=value pairs,
 * keeping each pair's span so that without() can later cut pairs out of the raw text.
 * parseConnectionString() collects the values to mask and picks the provider. It then either hands
 * an ODBC string on with only its provider and timeouts removed, or maps every name to a canonical
 * one, rejecting unknown and repeated names, and checks and reads each setting. Malformed input
 * throws Error with a 1-based position.
 */
#include "platform/db/ConnectionString.h"

#include "platform/db/Error.h"

#include <QHash>

#include <optional>
#include <vector>

namespace platform::db {

namespace {

struct Pair {
    QString key;      // case-folded, blanks removed
    QString value;    // braces removed, or trimmed
    qsizetype begin;  // span of the pair in the text, its semicolon included
    qsizetype end;
    qsizetype nameStart;  // where the name begins, from 0
};

[[noreturn]] void malformed(const QString& why) {
    throw Error(errors::InvalidArgument, QStringLiteral("Cadeia de conexão inválida: ") + why);
}

// Only space and tab are skipped between parts; names and unbraced values are afterwards trimmed
// of all whitespace.
bool isBlank(QChar c) {
    return c == QChar(' ') || c == QChar('\t');
}

// Removes every whitespace character, not only at the ends, then case-folds: "Data Source" and
// "DATASOURCE" both give "datasource".
QString keyOf(const QString& name) {
    QString key;
    for (QChar c : name)
        if (!c.isSpace()) key += c;
    return key.toCaseFolded();
}

std::vector<Pair> split(const QString& text) {
    std::vector<Pair> pairs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // begin is taken before the leading blanks, so a pair's span reaches back to the previous
        // semicolon and without() drops those blanks with it.
        const qsizetype begin = i;
        while (i < n && isBlank(text[i])) ++i;
        // Runs of semicolons, as in "a=1;;b=2", are skipped without making a pair.
        if (i < n && text[i] == QChar(';')) {  // an empty pair
            ++i;
            continue;
        }
        if (i == n) break;
        const qsizetype nameStart = i;
        while (i < n && text[i] != QChar('=') && text[i] != QChar(';')) ++i;
        // A name that meets a semicolon or the end before "=" is malformed.
        if (i == n || text[i] == QChar(';'))
            malformed(QStringLiteral("trecho sem \"=\" na posição %1.").arg(nameStart + 1));
        const QString name = text.mid(nameStart, i - nameStart).trimmed();
        if (name.isEmpty())
            malformed(QStringLiteral("nome vazio na posição %1.").arg(nameStart + 1));
        ++i;  // '='
        while (i < n && isBlank(text[i])) ++i;
        QString value;
        // A braced value keeps its text as written, semicolons included, and "}}" stands for one
        // "}": in "Data Source={a;b}} c}" the value is "a;b} c".
        if (i < n && text[i] == QChar('{')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QChar('}')) {
                    if (i + 1 < n && text[i + 1] == QChar('}')) {
                        value += QChar('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                malformed(QStringLiteral("chave sem fechamento no valor da posição %1.")
                              .arg(nameStart + 1));
            while (i < n && isBlank(text[i])) ++i;
            // After the closing brace only blanks may come before the semicolon or the end.
            if (i < n && text[i] != QChar(';'))
                malformed(QStringLiteral("texto após a chave no valor da posição %1.")
                              .arg(nameStart + 1));
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != QChar(';')) ++i;
            // An unbraced value runs to the next semicolon, so it cannot hold one.
            value = text.mid(valueStart, i - valueStart).trimmed();
        }
        // The semicolon belongs to this pair's span, so end is where the next pair's begin falls.
        if (i < n) ++i;  // ';'
        pairs.push_back({keyOf(name), value, begin, i, nameStart});
    }
    return pairs;
}

bool isSecretKey(const QString& key) {
    return key == QLatin1String("password") || key == QLatin1String("pwd");
}

// Reads a whole number within [lowest, highest]; text that is not a number, or is out of range,
// throws with the pair's position.
int number(const Pair& pair, int lowest, int highest) {
    bool ok = false;
    const int value = pair.value.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        malformed(QStringLiteral("número inválido na posição %1.").arg(pair.nameStart + 1));
    return value;
}

// The text without the pairs that `drop` picks.
template <typename Drop>
QString without(const QString& text, const std::vector<Pair>& pairs, Drop drop) {
    // Copies the text between dropped pairs and trims the result: from
    // "Provider=ODBC;DSN=x;Connect Timeout=5", dropping the first and last pairs leaves "DSN=x;".
    QString rest;
    qsizetype from = 0;
    for (const Pair& pair : pairs) {
        if (!drop(pair)) continue;
        rest += text.mid(from, pair.begin - from);
        from = pair.end;
    }
    return (rest + text.mid(from)).trimmed();
}

// Figures and known words of this layer: shown in descriptions (a time limit the user must
// know), never masked.
bool isPlainKey(const QString& key) {
    return key == QLatin1String("port") || key == QLatin1String("locktimeout") ||
           key == QLatin1String("connecttimeout") || key == QLatin1String("commandtimeout") ||
           key == QLatin1String("targetsessionattrs");
}

bool isTimeoutKey(const QString& key) {
    return key == QLatin1String("connecttimeout") || key == QLatin1String("commandtimeout");
}

void readTimeouts(const std::vector<const Pair*>& pairs, ConnectionSettings& settings) {
    for (const Pair* p : pairs) {
        if (!p) continue;
        if (p->key == QLatin1String("connecttimeout"))
            settings.connectTimeoutSeconds = number(*p, 0, 3600);
        else if (p->key == QLatin1String("commandtimeout"))
            settings.commandTimeoutSeconds = number(*p, 0, 24 * 3600);
    }
}

}  // namespace

ConnectionSettings parseConnectionString(const QString& text) {
    // A blank text, or one with a NUL anywhere, is rejected before splitting.
    if (text.trimmed().isEmpty()) malformed(QStringLiteral("texto vazio."));
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        malformed(QStringLiteral("caractere nulo na posição %1.").arg(nul + 1));
    const std::vector<Pair> pairs = split(text);
    if (pairs.empty()) malformed(QStringLiteral("nenhum par nome=valor."));

    ConnectionSettings settings;
    for (const Pair& pair : pairs) {
        // Blank values stay out of the mask lists. Password and Pwd values become secrets. Every
        // value that is not a number or known word, passwords included, becomes a value to mask,
        // so a failure can show a port or time limit but not a host or file.
        if (pair.value.trimmed().isEmpty()) continue;
        if (isSecretKey(pair.key)) settings.secrets << pair.value;
        if (!isPlainKey(pair.key)) settings.values << pair.value;
    }

    const Pair* providerPair = nullptr;
    for (const Pair& pair : pairs) {
        if (pair.key != QLatin1String("provider")) continue;
        // A second Provider is rejected whatever its value.
        if (providerPair) malformed(QStringLiteral("\"Provider\" aparece mais de uma vez."));
        providerPair = &pair;
    }
    if (providerPair) {
        const QString name = providerPair->value.toCaseFolded();
        if (name == QLatin1String("sqlite")) {
            settings.provider = Provider::SQLite;
        } else if (name == QLatin1String("postgresql")) {
            settings.provider = Provider::PostgreSQL;
        } else if (name == QLatin1String("odbc")) {
            settings.provider = Provider::Odbc;
        } else {
            throw Error(errors::UnknownProvider,
                        QStringLiteral("O provedor da posição %1 da cadeia de conexão não é "
                                       "conhecido.")
                            .arg(providerPair->nameStart + 1));
        }
        // Only the provider's value leaves the mask list; removeOne drops the first equal entry.
        settings.values.removeOne(providerPair->value);  // a known name, nothing to hide
    }

    // ODBC strings are not checked name by name: only the two timeouts are read here, each at most
    // once, and the rest goes to the driver manager unchanged.
    if (settings.provider == Provider::Odbc) {
        std::vector<const Pair*> timeouts;
        for (const Pair& pair : pairs) {
            if (!isTimeoutKey(pair.key)) continue;
            for (const Pair* seen : timeouts)
                if (seen->key == pair.key)
                    malformed(
                        QStringLiteral("nome repetido na posição %1.").arg(pair.nameStart + 1));
            timeouts.push_back(&pair);
        }
        readTimeouts(timeouts, settings);
        settings.odbc = without(text, pairs, [&](const Pair& pair) {
            return &pair == providerPair || isTimeoutKey(pair.key);
        });
        // A string holding only Provider and timeouts is rejected.
        if (settings.odbc.isEmpty()) malformed(QStringLiteral("nada além do provedor ODBC."));
        return settings;
    }

    QHash<QString, const Pair*> seen;
    // Maps a key to its canonical name for the provider, or nullopt when the provider does not
    // accept it; synonyms such as Server for Host and Pwd for Password share one name.
    const auto canonical = [&](const QString& key) -> std::optional<QString> {
        static const QHash<QString, QString> sqlite{{"datasource", "datasource"},
                                                    {"locktimeout", "locktimeout"}};
        static const QHash<QString, QString> postgres{{"host", "host"},
                                                      {"server", "host"},
                                                      {"port", "port"},
                                                      {"database", "database"},
                                                      {"initialcatalog", "database"},
                                                      {"userid", "user"},
                                                      {"user", "user"},
                                                      {"uid", "user"},
                                                      {"password", "password"},
                                                      {"pwd", "password"},
                                                      {"locktimeout", "locktimeout"},
                                                      {"connecttimeout", "connecttimeout"},
                                                      {"commandtimeout", "commandtimeout"},
                                                      {"targetsessionattrs", "targetsessionattrs"},
                                                      {"searchpath", "searchpath"}};
        const auto& names = settings.provider == Provider::SQLite ? sqlite : postgres;
        const auto it = names.find(key);
        if (it == names.end()) return std::nullopt;
        return *it;
    };
    for (const Pair& pair : pairs) {
        if (&pair == providerPair) continue;
        const std::optional<QString> name = canonical(pair.key);
        if (!name)
            malformed(QStringLiteral("nome desconhecido para o provedor na posição %1.")
                          .arg(pair.nameStart + 1));
        // Repeats are checked on canonical names, so "Host=a;Server=b" is rejected as repeated at
        // Server's position.
        if (seen.contains(*name))
            malformed(QStringLiteral("nome repetido na posição %1.").arg(pair.nameStart + 1));
        seen.insert(*name, &pair);
    }
    const auto value = [&](const char* name) -> const Pair* {
        return seen.value(QLatin1String(name));
    };

    // Lock Timeout is read for both providers, from 0 up to one day in milliseconds.
    if (const Pair* p = value("locktimeout"))
        settings.lockTimeoutMs = number(*p, 0, 24 * 3600 * 1000);
    if (settings.provider == Provider::SQLite) {
        const Pair* file = value("datasource");
        // SQLite needs a non-empty Data Source and reads nothing else but Lock Timeout.
        if (!file || file->value.isEmpty()) malformed(QStringLiteral("falta \"Data Source\"."));
        settings.file = file->value;
        return settings;
    }
    if (const Pair* p = value("host"); p && !p->value.isEmpty()) {
        // A comma-separated host list: each entry is trimmed and none may be empty, so "a,,b" is
        // rejected.
        settings.hosts = p->value.split(QChar(','));
        for (QString& host : settings.hosts) {
            host = host.trimmed();
            if (host.isEmpty())
                malformed(
                    QStringLiteral("servidor vazio na lista da posição %1.").arg(p->nameStart + 1));
        }
    }
    if (const Pair* p = value("port")) {
        const QStringList ports = p->value.split(QChar(','));
        // One port serves every host, or there must be one per host: "Host=a,b;Port=5432,5433"
        // passes, while "Port=5432,5433" with one host throws.
        if (ports.size() != 1 && ports.size() != settings.hosts.size())
            malformed(QStringLiteral("a lista de portas da posição %1 não corresponde à de "
                                     "servidores.")
                          .arg(p->nameStart + 1));
        settings.ports.clear();
        for (const QString& port : ports)
            settings.ports << number(Pair{{}, port.trimmed(), 0, 0, p->nameStart}, 1, 65535);
    }
    if (const Pair* p = value("targetsessionattrs")) {
        static const QStringList kinds{"any",     "read-write", "read-only",
                                       "primary", "standby",    "prefer-standby"};
        // The session kind is compared and stored in lower case.
        const QString kind = p->value.toLower();
        if (!kinds.contains(kind))
            malformed(
                QStringLiteral("tipo de sessão desconhecido na posição %1.").arg(p->nameStart + 1));
        settings.targetSessionAttrs = kind;
    }
    // Connect Timeout allows 0 to 3600 seconds and Command Timeout up to one day; absent ones keep
    // their defaults.
    readTimeouts({value("connecttimeout"), value("commandtimeout")}, settings);
    if (const Pair* p = value("searchpath")) settings.searchPath = p->value;
    if (const Pair* p = value("user")) settings.user = p->value;
    if (const Pair* p = value("password")) settings.password = p->value;
    const Pair* database = value("database");
    // PostgreSQL needs a non-empty Database, while Host may be absent or empty.
    if (!database || database->value.isEmpty()) malformed(QStringLiteral("falta \"Database\"."));
    settings.database = database->value;
    return settings;
}

}  // namespace platform::db
