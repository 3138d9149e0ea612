#pragma once
// Every configuration key and per-user setting that the launcher reads or writes.

#include "common/suite/Contract.h"

#include <QLatin1String>

namespace qv {

// The configuration file (profile format): the connection's keys are the suite's contract with the
// module programs; the support e-mail's keys are the launcher's own.
namespace config {
using namespace ::suite::config;
inline constexpr QLatin1String Email{"Email"};
inline constexpr QLatin1String Zired{"Zired"};  // technical support's e-mail address
}  // namespace config

// Database kinds of the configuration key "Banco" (compared exactly, letter case included).
namespace banco = ::suite::banco;

// The per-user settings store, read by the suite's module programs.
namespace published = ::suite::published;

// Where the mail program is set: the per-user settings store, application "QV-K7", section
// "Email", key "Programa": the program and its own options, as a command line (no shell). Empty
// or absent means the mail platform's default command.
namespace mailsetting {
inline constexpr QLatin1String Application{"QV-K7"};
inline constexpr QLatin1String Section{"Email"};
inline constexpr QLatin1String Programa{"Programa"};
}  // namespace mailsetting

}  // namespace qv
