#pragma once
// What the launcher publishes for the suite's module programs in the per-user settings store
// (application "Logado", section "Geral"): the running marker, the signed-in user, and the
// clearing of both when the main window unloads. Written through the suite's contract
// (common/suite), which the module programs read through.

#include "common/suite/Contract.h"
#include "launcher/core/AppContext.h"
#include "launcher/core/Keys.h"

#include <QString>

#include <functional>

namespace qv {

// What the main window's unload writes, in this order.
using suite::kUnloadTable;
using suite::PublishedValue;

// Writes "tprincipal" = "True". Failures of the store are ignored.
void markRunning(AppContext& ctx);

// Writes the signed-in user: "tConectado" = "True", "usuario", "senha", "servidor" and
// "supervisor" ("True" or "False"), in one replacement of the store's file, so that a module
// program reading the store meanwhile sees the previous user or the new one, never a mix. The file
// stays readable by its user alone. False when it could not be written.
bool publishSignIn(AppContext& ctx, const QString& user, const QString& password,
                   const QString& server, bool supervisor);

// Writes the unload table in order. Failures of the store are ignored. `afterEachWrite`, when
// given, runs after each value has gone to the store.
void clearPublished(AppContext& ctx, const std::function<void()>& afterEachWrite = {});

}  // namespace qv
