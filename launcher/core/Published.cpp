#include "launcher/core/Published.h"

namespace qv {

void markRunning(AppContext& ctx) {
    ctx.settings.setValue(published::Application, published::Section, published::tprincipal,
                          published::True);
}

bool publishSignIn(AppContext& ctx, const QString& usuario, const QString& senha,
                   const QString& servidor, bool supervisor) {
    namespace pub = published;
    return ctx.settings.setValues(pub::Application, pub::Section,
                                  {{pub::tConectado, pub::True},
                                   {pub::usuario, usuario},
                                   {pub::senha, senha},
                                   {pub::servidor, servidor},
                                   {pub::supervisor, supervisor ? pub::True : pub::False}});
}

void clearPublished(AppContext& ctx, const std::function<void()>& afterEachWrite) {
    for (const PublishedValue& row : kUnloadTable) {
        ctx.settings.setValue(published::Application, published::Section, row.key, row.value);
        if (afterEachWrite) afterEachWrite();
    }
}

}  // namespace qv
