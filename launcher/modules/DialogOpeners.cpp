#include "launcher/modules/DialogOpeners.h"

#include "launcher/support/frmEmail.h"
#include "launcher/update/frmConfigurar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// An empty window standing for a dialog still to come; it only closes with Cancel.
void openShell(QWidget* parent, const QString& name) {
    QDialog dialog(parent);
    dialog.setObjectName(name);
    dialog.setWindowTitle(name);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &dialog);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    dialog.resize(360, 200);
    dialog.exec();
}
}  // namespace

DialogOpeners launcherDialogs(AppContext& ctx) {
    DialogOpeners openers;
    openers.login = [](QWidget* parent) { openShell(parent, QStringLiteral("frmLogin")); };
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
