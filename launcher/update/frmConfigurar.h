#pragma once
// The update configuration dialog: the user enters the updater program's path and the repository
// folder on the server, and the launcher writes the update descriptors for itself and for every
// module installed below its folder. Nothing entered here is kept anywhere but in the descriptors:
// the fields start empty at every opening.

#include "launcher/core/AppContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {

class frmConfigurar : public QDialog {
    Q_OBJECT

public:
    explicit frmConfigurar(AppContext& ctx, QWidget* parent = nullptr);

    QLabel* lblInstrucao;
    QLabel* lblZiredUpd;
    QLineEdit* txtZiredUpd;
    QToolButton* cmdLocalizar;
    QLabel* lblRepositorioServidor;
    QLineEdit* txtRepositorioServidor;
    QToolButton* cmdConfirmar;
    QToolButton* cmdCancelar;

private:
    void cmdLocalizar_Click();
    void cmdConfirmar_Click();
    void cmdCancelar_Click();

    AppContext& ctx_;
};

}  // namespace qv
