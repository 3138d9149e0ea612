/*
 * Builds the three dialog openers; each lambda holds `ctx` by reference, so the context must
 * outlive the returned openers and anything that calls them.
 */
#include "launcher/modules/DialogOpeners.h"

#include "launcher/signin/frmLogin.h"
#include "launcher/support/frmEmail.h"
#include "launcher/update/frmConfigurar.h"

namespace qv {

DialogOpeners launcherDialogs(AppContext& ctx) {
    DialogOpeners openers;
    openers.login = [&ctx](QWidget* parent) {
        frmLogin dialog(ctx, parent);
        dialog.exec();
    };
    openers.support = [&ctx](QWidget* parent) {
        frmEmail dialog(ctx, parent);
        dialog.exec();
    };
    openers.updateConfig = [&ctx](QWidget* parent) {
        frmConfigurar dialog(ctx, parent);
        dialog.exec();
    };
    return openers;
}

}  // namespace qv
