/*
 * Builds the update configuration dialog as a fixed-size grid, lets the user pick the updater
 * program with a file dialog and, on confirm, writes one descriptor for each entry of
 * descriptorSet with the repository and updater texts. Writing stops at the first file that fails:
 * a box names its path and the system's reason, the dialog stays open and the files already
 * written stay as written. When every file is written a box says so and the dialog is accepted.
 */
#include "launcher/update/frmConfigurar.h"

#include "launcher/core/Text.h"
#include "launcher/update/UpdateDescriptor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Configurar Dodev Azezev");

// Icon-only buttons have no visible text, so the tooltip also serves as the accessible name.
QToolButton* pictureButton(QWidget* parent, QStyle::StandardPixmap picture,
                           const QString& tooltip) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

}  // namespace

frmConfigurar::frmConfigurar(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(kTitle);
    setModal(true);

    lblInstrucao = new QLabel(QStringLiteral("Preencha os campos abaixo para criar os arquivos de "
                                             "configuração do Dodev Azezev..."),
                              this);
    lblInstrucao->setWordWrap(true);
    lblZiredUpd = new QLabel(QStringLiteral("Caminho do Dodev Azezev"), this);
    txtZiredUpd = new QLineEdit(this);
    cmdLocalizar =
        pictureButton(this, QStyle::SP_DirOpenIcon, QStringLiteral("localizar o Dodev Azezev..."));
    lblRepositorioServidor = new QLabel(QStringLiteral("Caminho Repositório (Servidor)"), this);
    txtRepositorioServidor = new QLineEdit(this);
    cmdConfirmar = pictureButton(this, QStyle::SP_DialogApplyButton,
                                 QStringLiteral("confirmar nova configuração..."));
    cmdCancelar = pictureButton(this, QStyle::SP_DialogCancelButton,
                                QStringLiteral("cancelar configuração..."));
    lblZiredUpd->setBuddy(txtZiredUpd);
    lblRepositorioServidor->setBuddy(txtRepositorioServidor);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblInstrucao, 0, 0, 1, 2);
    grid->addWidget(lblZiredUpd, 1, 0, 1, 2);
    grid->addWidget(txtZiredUpd, 2, 0);
    grid->addWidget(cmdLocalizar, 2, 1);
    grid->addWidget(lblRepositorioServidor, 3, 0, 1, 2);
    grid->addWidget(txtRepositorioServidor, 4, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdConfirmar);
    buttons->addWidget(cmdCancelar);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Keeps the path fields at least 360 pixels wide; the fixed size constraint below sets the
    // dialog to the layout's size hint, so the user cannot resize it.
    grid->setColumnMinimumWidth(0, 360);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order follows the visual order, and focus starts in the updater path.
    setTabOrder(txtZiredUpd, cmdLocalizar);
    setTabOrder(cmdLocalizar, txtRepositorioServidor);
    setTabOrder(txtRepositorioServidor, cmdConfirmar);
    setTabOrder(cmdConfirmar, cmdCancelar);
    txtZiredUpd->setFocus();

    connect(cmdLocalizar, &QToolButton::clicked, this, &frmConfigurar::cmdLocalizar_Click);
    connect(cmdConfirmar, &QToolButton::clicked, this, &frmConfigurar::cmdConfirmar_Click);
    connect(cmdCancelar, &QToolButton::clicked, this, &frmConfigurar::cmdCancelar_Click);
}

void frmConfigurar::cmdLocalizar_Click() {
    // The chosen path is kept exactly as chosen: file names here are case-sensitive, so a
    // changed letter case would name another file.
    const QString chosen = ctx_.ui.openFileName(this, kTitle, ctx_.programFolder, QString());
    // Cancelling the picker leaves the field's text as it was.
    if (!chosen.isEmpty()) txtZiredUpd->setText(chosen);
}

void frmConfigurar::cmdConfirmar_Click() {
    // Both texts go to the descriptors as entered, blanks included; only the check trims them.
    const QString repository = txtRepositorioServidor->text();
    const QString updater = txtZiredUpd->text();
    // A field of blanks only counts as empty; focus goes to the repository field even when only
    // the updater path is empty.
    if (trimBlanks(repository).isEmpty() || trimBlanks(updater).isEmpty()) {
        ctx_.ui.message(QStringLiteral("Preencha todos os campos antes de gerar o(s) arquivo(s)."),
                        platform::BoxIcon::Information, platform::BoxButtons::Ok, kTitle);
        txtRepositorioServidor->setFocus();
        return;
    }

    // The module set is worked out at click time, so a module installed while the dialog is open
    // is included.
    for (const DescriptorEntry& entry : descriptorSet(ctx_.programFolder)) {
        QString reason;
        if (!GeraArquivo(entry.name, entry.executable, entry.folder, repository, updater,
                         &reason)) {
            // The failing file's path and the system's reason, joined by a carriage return.
            ctx_.ui.message(QStringLiteral("Não foi possível gravar o arquivo de configuração ") +
                                descriptorPath(entry.folder) + QChar('\r') + reason,
                            platform::BoxIcon::Stop, platform::BoxButtons::Ok, kTitle);
            return;
        }
    }

    ctx_.ui.message(QStringLiteral("Arquivo(s) de configuração gerado(s)"),
                    platform::BoxIcon::Information, platform::BoxButtons::Ok, kTitle);
    // Accepted only after every descriptor is written.
    accept();
}

void frmConfigurar::cmdCancelar_Click() {
    // Cancelling writes nothing.
    reject();
}

}  // namespace qv
