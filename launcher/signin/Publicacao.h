#pragma once
// The signed-in user as the suite's module programs read it: five values of the per-user settings
// store (application "Logado", section "Geral"), "tConectado", "usuario", "senha", "servidor" and
// "supervisor", written together.

#include "platform/settings/SettingsStore.h"

#include <QString>

namespace qv {

// Writes the five values in one replacement of the store's file, in the order above, so that a
// module program reading the store meanwhile sees the previous user or the new one, never a mix.
// The file stays readable by its user alone. False when the file could not be written.
bool publicaLogin(platform::SettingsStore& store, const QString& usuario, const QString& senha,
                  const QString& servidor, bool supervisor);

}  // namespace qv
