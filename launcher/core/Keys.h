#pragma once
// Every configuration key and per-user setting that the launcher reads or writes.

#include <QLatin1String>

namespace qv {

// The configuration file (profile format).
namespace config {
inline constexpr QLatin1String Conexao{"Conexao"};
inline constexpr QLatin1String Banco{"Banco"};            // database kind
inline constexpr QLatin1String Access{"Access"};          // connection string of the kind Access
inline constexpr QLatin1String SQLServer{"SQLServer"};    // text before the server name
inline constexpr QLatin1String SQLServer1{"SQLServer1"};  // text after the server name
inline constexpr QLatin1String Oracle{"Oracle"};          // text before the password
inline constexpr QLatin1String Oracle1{"Oracle1"};        // between password and user name
inline constexpr QLatin1String Oracle2{"Oracle2"};        // between user name and server name
inline constexpr QLatin1String Oracle3{"Oracle3"};        // after the server name
inline constexpr QLatin1String Nome{"Nome"};              // server name last confirmed
inline constexpr QLatin1String Email{"Email"};
inline constexpr QLatin1String Zired{"Zired"};  // technical support's e-mail address
inline constexpr QLatin1String FileName{"qv.ini"};
}  // namespace config

// Database kinds of the configuration key "Banco" (compared exactly, letter case included).
namespace banco {
inline constexpr QLatin1String Access{"Access"};
inline constexpr QLatin1String SQLServer{"SQLServer"};
inline constexpr QLatin1String Oracle{"Oracle"};
}  // namespace banco

// The per-user settings store, read by the suite's module programs.
namespace published {
inline constexpr QLatin1String Application{"Logado"};
inline constexpr QLatin1String Section{"Geral"};
inline constexpr QLatin1String tprincipal{"tprincipal"};  // the main window runs
inline constexpr QLatin1String tConectado{"tConectado"};  // a user is signed in
inline constexpr QLatin1String usuario{"usuario"};        // the user's name, as typed
inline constexpr QLatin1String senha{"senha"};            // the user's stored password
inline constexpr QLatin1String servidor{"servidor"};      // the server used for the sign-in
inline constexpr QLatin1String supervisor{"supervisor"};  // "True" or "False"
inline constexpr QLatin1String True{"True"};
inline constexpr QLatin1String False{"False"};
}  // namespace published

// Where the mail program is set: the per-user settings store, application "QV-K7", section
// "Email", key "Programa": the program and its own options, as a command line (no shell). Empty
// or absent means the mail platform's default command.
namespace mailsetting {
inline constexpr QLatin1String Application{"QV-K7"};
inline constexpr QLatin1String Section{"Email"};
inline constexpr QLatin1String Programa{"Programa"};
}  // namespace mailsetting

}  // namespace qv
