#pragma once
// The launcher's contract with the suite's module programs, one implementation for both sides:
// - what the launcher publishes in the per-user settings store (application "Logado", section
//   "Geral"): the running marker and the signed-in user, written and read whole;
// - the suite's configuration file: which file, and how a value is read from it;
// - the company connection, assembled from the configuration for the database kind.
// The launcher uses these functions directly; module programs use them through Session.h.

#include "platform/settings/SettingsStore.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

namespace suite {

// ---- the published values ----

namespace published {
inline constexpr QLatin1String Application{"Logado"};
inline constexpr QLatin1String Section{"Geral"};
inline constexpr QLatin1String tprincipal{"tprincipal"};  // the launcher's main window runs
inline constexpr QLatin1String tConectado{"tConectado"};  // a user is signed in
inline constexpr QLatin1String usuario{"usuario"};        // the user's name, as typed
inline constexpr QLatin1String senha{"senha"};            // the user's stored password
inline constexpr QLatin1String servidor{"servidor"};      // the server used for the sign-in
inline constexpr QLatin1String supervisor{"supervisor"};  // "True" or "False"
inline constexpr QLatin1String True{"True"};
inline constexpr QLatin1String False{"False"};
}  // namespace published

// One publication as a module reads it: every value from one read of the store's file.
struct Publication {
    QString tprincipal;
    QString tConectado;
    QString usuario;
    QString senha;
    QString servidor;
    QString supervisor;

    bool launcherRunning() const { return tprincipal == published::True; }
    // "tConectado" is "True" and a user name is there.
    bool signedIn() const { return tConectado == published::True && !usuario.isEmpty(); }
    bool isSupervisor() const { return supervisor == published::True; }
};

Publication readPublication(const platform::SettingsStore& store);

// "tprincipal" = "True". False when the store could not be written.
bool publishRunning(platform::SettingsStore& store);

// The signed-in user: "tConectado" = "True", "usuario", "senha", "servidor" and "supervisor"
// ("True" or "False"), in one replacement of the store's file, so that a module reading meanwhile
// sees the previous publication or this one, never a mix. False when it could not be written.
bool publishSignIn(platform::SettingsStore& store, const QString& user, const QString& password,
                   const QString& server, bool supervisor);

// One value of the per-user store.
struct PublishedValue {
    QLatin1String key;
    QLatin1String value;
};

// What the launcher writes when it ends, in this order: no user, and no launcher.
inline constexpr std::array<PublishedValue, 6> kUnloadTable{{
    {published::tConectado, published::False},
    {published::usuario, QLatin1String("")},
    {published::senha, QLatin1String("")},
    {published::servidor, QLatin1String("")},
    {published::supervisor, QLatin1String("")},
    {published::tprincipal, published::False},
}};

// Writes the unload table in order, one value at a time. Failures of the store are ignored.
// `afterEachWrite`, when given, runs after each value has gone to the store.
void clearPublication(platform::SettingsStore& store,
                      const std::function<void()>& afterEachWrite = {});

// ---- the configuration file ----

// Database kinds of the key "Banco" (compared exactly, letter case included). The key named as
// the kind holds the kind's connection string, or its first part: "Access" the whole string,
// "SQLServer" the text before the server name, "Oracle" the text before the password; any other
// kind's key holds the whole string.
namespace banco {
inline constexpr QLatin1String Access{"Access"};
inline constexpr QLatin1String SQLServer{"SQLServer"};
inline constexpr QLatin1String Oracle{"Oracle"};
}  // namespace banco

namespace config {
inline constexpr QLatin1String Conexao{"Conexao"};
inline constexpr QLatin1String Banco{"Banco"};            // database kind (banco), and its key
inline constexpr QLatin1String SQLServer1{"SQLServer1"};  // text after the server name
inline constexpr QLatin1String Oracle1{"Oracle1"};        // between password and user name
inline constexpr QLatin1String Oracle2{"Oracle2"};        // between user name and server name
inline constexpr QLatin1String Oracle3{"Oracle3"};        // after the server name
inline constexpr QLatin1String Nome{"Nome"};              // server name last confirmed
inline constexpr QLatin1String FileName{"qv.ini"};
}  // namespace config

// Width of a configuration value: a read sees at most kValueWidth - 1 characters, a write pads to
// kValueWidth.
inline constexpr int kValueWidth = 100;

// The value of the key in the configuration file (platform/profile), blanks trimmed; empty when the
// file, section or key is absent. Only its first kValueWidth - 1 characters are seen: `mayBeCut`,
// when given, tells whether the value filled them (then the file may hold more).
QString readConfigValue(const QString& file, const QString& section, const QString& key,
                        bool* mayBeCut = nullptr);

// Workstations with their own configuration file, used while the debug marker is present. The
// names are in upper case; each file lies in the parent folder of the launcher's folder.
struct DebugStation {
    QStringView name;
    QStringView file;
};
inline constexpr std::array<DebugStation, 7> kDebugStations{{
    {u"DESENV01", u"desenv01.ini"},
    {u"DESENV02", u"desenv02.ini"},
    {u"SUPORTE", u"suporte.ini"},
    {u"TESTE01", u"teste01.ini"},
    {u"TESTE02", u"teste02.ini"},
    {u"HOMOLOGA", u"homologa.ini"},
    {u"TREINO", u"treino.ini"},
}};

// The debug marker: "debug.dat" in the parent folder of the launcher's folder, a file or a folder.
QString debugMarkerPath(const QString& launcherFolder);

// The configuration file: the launcher's folder + "/qv.ini" without the debug marker; with it, the
// debug table's file of the workstation (compared in upper case), or an empty text for a
// workstation that is not in the table.
QString chooseConfigFile(const QString& launcherFolder, const QString& computerName);

// This workstation's name as the configuration choice compares it (empty when the system cannot
// give it, or it has 25 characters or more).
QString workstationName();

// ---- the company connection ----

struct AssembledConnection {
    QString kind;         // the value of "Banco"
    QString text;         // the connection string
    QStringList cutKeys;  // configuration keys whose value may have been cut at the read width
};

// The connection string for the kind read from "Conexao"/"Banco": "Access" takes the value of key
// "Access" whole; "SQLServer" puts the server name between the values of "SQLServer" and
// "SQLServer1"; "Oracle" puts password, user name and server name between the values of "Oracle"
// to "Oracle3", in that order; any other kind takes the value of the key of that name whole (an
// empty text for an empty kind). The three texts are used exactly as given. An SQLite database
// named by a relative path is taken relative to the launcher's folder, so that the launcher and
// every module program open the same file wherever they run from.
AssembledConnection assembleConnection(const QString& configFile, const QString& launcherFolder,
                                       const QString& user, const QString& password,
                                       const QString& server);

// What a failure's description adds when a value of the connection may have been cut at the read
// width: a sentence naming the keys; empty when none may have been.
QString cutNote(const AssembledConnection& connection);

}  // namespace suite
