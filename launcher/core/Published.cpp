#include "launcher/core/Published.h"

namespace qv {

void markRunning(AppContext& ctx) {
    suite::publishRunning(ctx.settings);
}

bool publishSignIn(AppContext& ctx, const QString& usuario, const QString& senha,
                   const QString& servidor, bool supervisor) {
    return suite::publishSignIn(ctx.settings, usuario, senha, servidor, supervisor);
}

void clearPublished(AppContext& ctx, const std::function<void()>& afterEachWrite) {
    suite::clearPublication(ctx.settings, afterEachWrite);
}

}  // namespace qv
