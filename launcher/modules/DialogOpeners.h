#pragma once
// How the main window opens its three dialogs. Each opener opens its window modally over `parent`
// and returns when it has closed; a failure to open it is thrown. The sign-in dialog sets
// AppContext::blnLogado when a user signed in.

#include "launcher/core/AppContext.h"

#include <functional>

class QWidget;

namespace qv {

struct DialogOpeners {
    std::function<void(QWidget* parent)> login;         // frmLogin, the sign-in dialog
    std::function<void(QWidget* parent)> support;       // frmEmail, the support e-mail window
    std::function<void(QWidget* parent)> updateConfig;  // frmConfigurar, the update configuration
};

// The launcher's own dialogs, over the given context.
DialogOpeners launcherDialogs(AppContext& ctx);

}  // namespace qv
