/*
 * Gives a module program a session: a `Private` object holds the launcher's folder, the settings
 * store, the configuration file chosen once at construction, and the publication last read. The
 * user, password and server accessors answer from that cached publication, which only `refresh()`
 * replaces, and each of them returns an empty text unless `isSignedIn()` holds. The connection is
 * assembled again on each call, reading the configuration file each time. `openConnection` adds
 * the cut note to an open failure's description.
 */
#include "common/suite/Session.h"

#include "common/suite/Contract.h"
#include "platform/db/Error.h"

#include <QDir>

namespace suite {

class Session::Private {
public:
    Private(const QString& launcherFolder, const QString& settingsFolder)
        : launcherFolder(launcherFolder),
          store(settingsFolder),
          configFile(chooseConfigFile(launcherFolder, workstationName())) {}

    AssembledConnection connection() const {
        return assembleConnection(configFile, launcherFolder, publication.usuario,
                                  publication.senha, publication.servidor);
    }

    QString launcherFolder;
    platform::SettingsStore store;
    QString configFile;
    Publication publication;
};

Session::Session(const QString& launcherFolder, const QString& settingsFolder)
    : d(std::make_unique<Private>(launcherFolder, settingsFolder)) {
    // The publication is read at construction so the accessors answer before any explicit
    // `refresh()`.
    refresh();
}

Session::~Session() = default;

QString Session::launcherFolderBeside(const QString& programFolder) {
    // `cleanPath` resolves the "..": "/opt/suite/cadastros" gives "/opt/suite/QV".
    return QDir::cleanPath(programFolder + QStringLiteral("/../QV"));
}

QString Session::launcherFolder() const {
    return d->launcherFolder;
}

QString Session::settingsFolder() const {
    return d->store.folder();
}

QString Session::configFile() const {
    return d->configFile;
}

void Session::refresh() {
    d->publication = readPublication(d->store);
}

bool Session::isLauncherRunning() const {
    return d->publication.launcherRunning();
}

bool Session::isSignedIn() const {
    return d->publication.signedIn();
}

QString Session::user() const {
    // Gating on `isSignedIn()` means a stale user name is never returned once "tConectado" is no
    // longer "True" after a refresh.
    return isSignedIn() ? d->publication.usuario : QString();
}

QString Session::password() const {
    return isSignedIn() ? d->publication.senha : QString();
}

QString Session::server() const {
    return isSignedIn() ? d->publication.servidor : QString();
}

bool Session::isSupervisor() const {
    return isSignedIn() && d->publication.isSupervisor();
}

QString Session::configValue(const QString& section, const QString& key) const {
    return readConfigValue(d->configFile, section, key);
}

QString Session::databaseKind() const {
    return configValue(config::Conexao, config::Banco);
}

QString Session::connectionString() const {
    return d->connection().text;
}

std::unique_ptr<platform::db::Connection> Session::openConnection() const {
    const AssembledConnection assembled = d->connection();
    auto connection = std::make_unique<platform::db::Connection>();
    connection->setCursorLocation(platform::db::CursorLocation::Client);
    connection->setMode(0);
    try {
        connection->open(assembled.text);
    } catch (const platform::db::Error& e) {
        const QString note = cutNote(assembled);
        // With no cut note the original error is rethrown unchanged; otherwise a new error keeps
        // the number and appends the note.
        if (note.isEmpty()) throw;
        throw platform::db::Error(e.number(), e.description() + QChar(' ') + note);
    }
    return connection;
}

}  // namespace suite
