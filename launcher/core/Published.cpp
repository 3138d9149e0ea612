/*
 * Wraps the suite's publication functions around the context's settings store. `markRunning`
 * discards the result of `publishRunning`, while `publishSignIn` passes its result back to the
 * caller.
 */
#include "launcher/core/Published.h"

namespace qv {

void markRunning(AppContext& ctx) {
    suite::publishRunning(ctx.settings);
}

bool publishSignIn(AppContext& ctx, const QString& user, const QString& password,
                   const QString& server, bool supervisor) {
    return suite::publishSignIn(ctx.settings, user, password, server, supervisor);
}

void clearPublished(AppContext& ctx, const std::function<void()>& afterEachWrite) {
    suite::clearPublication(ctx.settings, afterEachWrite);
}

}  // namespace qv
