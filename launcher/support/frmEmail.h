#pragma once
// The technical-support e-mail window: a message to the support mailbox named in the launcher's
// own qv.ini, with the daily error logs attached, sent through the workstation's mail system.
// Opened modally by the main window.

#include "launcher/core/AppContext.h"
#include "launcher/core/Keys.h"
#include "platform/mail/Sendmail.h"

#include <QDialog>
#include <QLatin1String>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class frmEmail : public QDialog {
    Q_OBJECT

public:
    explicit frmEmail(AppContext& ctx, QWidget* parent = nullptr);

    // Composes the message from the window's contents and hands it to the mail program; false on
    // any failure (no mail program, an invalid recipient, an unreadable attachment, a refusal),
    // with its cause in *failure when given. Selects each attachment entry in turn, so the
    // selection ends on the last one.
    bool Enviar(platform::SendFailure* failure = nullptr);

    QLabel* Label1;
    QLabel* lblPara;
    QLabel* Label2;
    QLineEdit* txtDe;
    QLabel* Label4;
    QLineEdit* txtAssunto;
    QPlainTextEdit* txtBody;
    QLabel* Label5;
    QListWidget* lstAnexos;
    QPushButton* cmdAnexar;
    QPushButton* cmdEnviar;
    QPushButton* cmdCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmdAnexar_Click();
    void cmdEnviar_Click();
    void cmdCancelar_Click();
    void lstAnexos_DblClick(QListWidgetItem* item);
    void lstAnexos_KeyDown(int key);

    AppContext& ctx_;
};

}  // namespace qv
