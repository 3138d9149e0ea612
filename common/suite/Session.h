#pragma once
// The suite session of a module program: who the launcher QV-K7 signed in, the suite's
// configuration file, and the company connection assembled as the launcher's sign-in assembles
// it. The launcher publishes through the same code, so that what it writes is what this reads.
//
//   suite::Session session(suite::Session::launcherFolderBeside(
//       QCoreApplication::applicationDirPath()));
//   if (!session.isSignedIn()) { ... nobody signed in: say so and end ... }
//   std::unique_ptr<platform::db::Connection> connection = session.openConnection();
//
// Where things are: the launcher's folder holds the configuration file qv.ini (with a "debug.dat"
// in the suite's root, the workstation's own file there instead, as the launcher chooses it); the
// per-user settings store holds what the launcher publishes, in $XDG_CONFIG_HOME/qv-suite/
// Logado.ini (~/.config/qv-suite by default), group [Geral].
//
// Threads: a Session belongs to the thread that made it; use one Session per thread. Nothing is
// cached besides the publication that refresh() last read, so sessions in several threads or
// processes, and the launcher, see each other's writes at their next read.

#include "common/Export.h"
#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace suite {

class COMMON_EXPORT Session {
public:
    // The session of the suite whose launcher's folder is `launcherFolder`, with the per-user
    // settings store in `settingsFolder` ($XDG_CONFIG_HOME/qv-suite when empty). Reads what the
    // launcher published (refresh()).
    explicit Session(const QString& launcherFolder, const QString& settingsFolder = QString());
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The launcher's folder of a module program in `programFolder`: the suite lays out each
    // program in a folder of its own beside the launcher's folder "QV" (<root>/cadastros/...,
    // <root>/QV/QV-K7).
    static QString launcherFolderBeside(const QString& programFolder);

    QString launcherFolder() const;
    QString settingsFolder() const;
    // The configuration file; empty on a debug workstation that has none.
    QString configFile() const;

    // ---- what the launcher published ----

    // Reads the launcher's publication again, all of it at once from one version of the store's
    // file: the values below then belong to one sign-in, never to two.
    void refresh();

    // The launcher's main window runs ("tprincipal").
    bool isLauncherRunning() const;
    // A user is signed in ("tConectado" is "True" and a user name is published).
    bool isSignedIn() const;
    // The signed-in user's name as typed, the password stored for that user, the server typed at
    // the sign-in (empty for a database file), and whether the user is a supervisor. Empty texts
    // and false when nobody is signed in.
    QString user() const;
    QString password() const;
    QString server() const;
    bool isSupervisor() const;

    // ---- the configuration and the company connection ----

    // A value of the configuration file, blanks around it removed; at most 99 characters are
    // read. Empty when the file, the section or the key is absent.
    QString configValue(const QString& section, const QString& key) const;
    // The database kind ("Banco" in [Conexao]): "Access", "SQLServer", "Oracle" or another name.
    QString databaseKind() const;
    // The connection string for the signed-in user, as the launcher's sign-in assembles it. A
    // relative SQLite file name is taken from the launcher's folder.
    QString connectionString() const;
    // Opens the company connection with connectionString(): client-side cursor, no access mode.
    // Throws platform::db::Error when it cannot be opened; when a configuration value may have
    // been cut at 99 characters, the description says so.
    std::unique_ptr<platform::db::Connection> openConnection() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

}  // namespace suite
