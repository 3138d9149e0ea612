#pragma once
// What a module program of the suite reads before it opens the company database: the user the
// launcher signed in (per-user settings store, "Logado.ini", group [Geral]) and the connection of
// the launcher's configuration file (qv.ini in the launcher's folder, a profile file in
// Windows-1252).

#include <QString>

#include <optional>

struct SignedInUser {
    QString usuario;
    QString senha;
    QString servidor;
    bool supervisor = false;
};

// The settings store's folder: $XDG_CONFIG_HOME/qv-suite, ~/.config/qv-suite by default.
QString settingsFolder();

// The signed-in user, or nothing when no user is signed in ("tConectado" is not "True").
std::optional<SignedInUser> signedInUser(const QString& settingsFolder);

// One value of a profile file: sections and keys without regard to letter case, the first match
// wins, blanks around the value removed. Empty when the file, section or key is missing.
QString profileValue(const QString& file, const QString& section, const QString& key);

// The connection string of the configuration, assembled for its database kind ("Banco") as the
// launcher's sign-in assembles it: "Access" and any other kind name a key holding the whole
// string; "SQLServer" puts the server between two keys, "Oracle" the password, the user and the
// server between four. Empty when the file names no kind.
QString connectionString(const QString& configFile, const SignedInUser& user);
