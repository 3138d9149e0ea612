/*
 * Implements both sides of the launcher's contract with the module programs: the sign-in values
 * published in the per-user settings store, the choice and reading of the configuration file, and
 * the company connection string. Published values are read in one `values()` call and a sign-in is
 * written in one `setValues()` call. Clearing them goes through `kUnloadTable` one write at a
 * time. `assembleConnection` reads the kind from [Conexao]/Banco, joins the kind's keys around the
 * user, password and server, then rebases a relative SQLite file on the launcher's folder.
 * `cutNote` turns the keys it flagged as possibly cut into a message.
 */
#include "common/suite/Contract.h"

#include "common/Text.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/host/ComputerName.h"
#include "platform/profile/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

namespace suite {

// ---- the published values ----

Publication readPublication(const platform::SettingsStore& store) {
    // One read of the store gives every value, so all six belong to one publication; a missing key
    // comes back as an empty text from `QHash::value`.
    const QHash<QString, QString> values = store.values(published::Application, published::Section);
    return {values.value(published::tprincipal), values.value(published::tConectado),
            values.value(published::usuario),    values.value(published::senha),
            values.value(published::servidor),   values.value(published::supervisor)};
}

bool publishRunning(platform::SettingsStore& store) {
    return store.setValue(published::Application, published::Section, published::tprincipal,
                          published::True);
}

bool publishSignIn(platform::SettingsStore& store, const QString& user, const QString& password,
                   const QString& server, bool supervisor) {
    // All five values go in one `setValues` call, and its result is the caller's only sign of
    // failure.
    return store.setValues(
        published::Application, published::Section,
        {{published::tConectado, published::True},
         {published::usuario, user},
         {published::senha, password},
         {published::servidor, server},
         {published::supervisor, supervisor ? published::True : published::False}});
}

void clearPublication(platform::SettingsStore& store, const std::function<void()>& afterEachWrite) {
    // The table's order writes "tConectado" = "False" first and "tprincipal" last. The result of
    // `setValue` is discarded, so `afterEachWrite` runs even after a failed write.
    for (const PublishedValue& row : kUnloadTable) {
        store.setValue(published::Application, published::Section, row.key, row.value);
        if (afterEachWrite) afterEachWrite();
    }
}

// ---- the configuration file ----

QString readConfigValue(const QString& file, const QString& section, const QString& key,
                        bool* mayBeCut) {
    QString buffer;
    // With `kValueWidth` 100, the read copies at most 99 characters into `buffer` and returns how
    // many it copied.
    const int copied =
        platform::profile::readString(file, section, key, QString(), buffer, kValueWidth);
    // A count of exactly 99 sets the flag even when the file holds exactly 99 characters, because
    // a full buffer cannot be told apart from a longer value.
    if (mayBeCut) *mayBeCut = copied == kValueWidth - 1;
    if (copied == 0) return {};
    // Only the copied count is kept before blanks are trimmed.
    return common::trimBlanks(buffer.left(copied));
}

QString debugMarkerPath(const QString& launcherFolder) {
    // The ".." segment is left in the path and resolved only when the file system is asked.
    return launcherFolder + QStringLiteral("/../debug.dat");
}

QString chooseConfigFile(const QString& launcherFolder, const QString& computerName) {
    // A file or a folder of that name counts; a dangling link does not.
    if (!QFileInfo::exists(debugMarkerPath(launcherFolder)))
        return launcherFolder + QChar('/') + config::FileName;
    // Names are compared in upper case against the table, so "teste01" matches "TESTE01" and gives
    // `<launcherFolder>/../teste01.ini`.
    const QString upper = computerName.toUpper();
    for (const DebugStation& station : kDebugStations) {
        if (upper == station.name)
            return launcherFolder + QStringLiteral("/../") + station.file.toString();
    }
    // A workstation not in the table gets an empty path while the marker exists.
    return {};
}

QString workstationName() {
    // The buffer is zero-filled and `size` starts at 25; on success `size` is taken as the count
    // of characters to convert.
    char buffer[25] = {};
    unsigned size = sizeof buffer;
    if (!platform::computerName(buffer, &size)) return {};
    return QString::fromLatin1(buffer, size);
}

// ---- the company connection ----

namespace {

// The value in braces, as the connection string writes a value that may hold a semicolon.
QString braced(const QString& value) {
    // Each closing brace is doubled: "a}b" becomes "{a}}b}".
    return QChar('{') + QString(value).replace(QChar('}'), QStringLiteral("}}")) + QChar('}');
}

// The connection string with a relative SQLite file made relative to the folder; any other string
// as it is (a malformed one fails when it is opened, with its own description).
QString withFileFrom(const QString& text, const QString& folder) {
    // Parsing can throw `platform::db::Error`, which leaves the text unchanged.
    try {
        const platform::db::ConnectionSettings settings = platform::db::parseConnectionString(text);
        if (settings.provider != platform::db::Provider::SQLite ||
            !QDir::isRelativePath(settings.file))
            return text;
        QString resolved = QStringLiteral("Provider=SQLite;Data Source=") +
                           braced(folder + QChar('/') + settings.file);
        // The rebuilt string carries the provider, the absolute file and, only when it differs
        // from a default-constructed `ConnectionSettings`, the lock timeout.
        if (settings.lockTimeoutMs != platform::db::ConnectionSettings().lockTimeoutMs)
            resolved += QStringLiteral(";Lock Timeout=") + QString::number(settings.lockTimeoutMs);
        return resolved;
    } catch (const platform::db::Error&) {
        return text;
    }
}

}  // namespace

AssembledConnection assembleConnection(const QString& configFile, const QString& launcherFolder,
                                       const QString& user, const QString& password,
                                       const QString& server) {
    AssembledConnection connection;
    // Every key read through this lambda that fills the read width is recorded in `cutKeys`.
    const auto read = [&](const QString& key) {
        bool cut = false;
        const QString value = readConfigValue(configFile, config::Conexao, key, &cut);
        if (cut) connection.cutKeys << key;
        return value;
    };
    // "Banco" itself is read without the cut flag, so a cut kind is never listed in `cutKeys`.
    connection.kind = readConfigValue(configFile, config::Conexao, config::Banco);
    const QString& kind = connection.kind;
    // For "Oracle" the result is Oracle + password + Oracle1 + user + Oracle2 + server + Oracle3.
    // An empty kind reads no key and leaves the text empty.
    QString text = kind.isEmpty() ? QString() : read(kind);
    // The comparison is exact, so "sqlserver" falls through and is treated like any other kind,
    // taking its key's value whole.
    if (kind == banco::SQLServer) {
        text = text + server + read(config::SQLServer1);
    } else if (kind == banco::Oracle) {
        text = text + password + read(config::Oracle1);
        text = text + user + read(config::Oracle2);
        text = text + server + read(config::Oracle3);
    }
    connection.text = withFileFrom(text, launcherFolder);
    return connection;
}

QString cutNote(const AssembledConnection& connection) {
    if (connection.cutKeys.isEmpty()) return {};
    QStringList quoted;
    for (const QString& key : connection.cutKeys) quoted << QChar('"') + key + QChar('"');
    const QString keys = quoted.join(QStringLiteral(", "));
    // One key takes the singular sentence and several keys the plural; %2 is 99.
    return connection.cutKeys.size() == 1
               ? QStringLiteral(
                     "O valor da chave %1 da seção [Conexao] tem %2 caracteres, o "
                     "máximo que se lê da configuração: pode ter sido cortado.")
                     .arg(keys)
                     .arg(kValueWidth - 1)
               : QStringLiteral(
                     "Os valores das chaves %1 da seção [Conexao] têm %2 caracteres, "
                     "o máximo que se lê da configuração: podem ter sido cortados.")
                     .arg(keys)
                     .arg(kValueWidth - 1);
}

}  // namespace suite
