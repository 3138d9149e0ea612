/*
 * Builds the support e-mail dialog, fills the recipient from the launcher's configuration file and
 * lets the user collect attachment files in a list. Entries leave the list by double-click or the
 * Delete key. Send composes the message and passes it to a sendmail-compatible transport whose
 * program is named in the per-user settings. The constructor creates, lays out and wires the
 * controls, then installs the list's event filter before calling Form_Load, so the recipient is
 * filled in before the dialog is shown. A failed send writes its cause to the error log and
 * standard error and shows the user only a generic box; a successful send does nothing more.
 */
#include "launcher/support/frmEmail.h"

#include "launcher/core/ConfigStore.h"
#include "launcher/core/ErrorLog.h"
#include "launcher/core/Keys.h"
#include "platform/mail/Sendmail.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextStream>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kDialogTitle = QStringLiteral("Selecione os arquivos a serem enviados...");
const QString kFilter = QStringLiteral("Arquivos de Erro (erros*.log)");
const QString kSendFailed = QStringLiteral("Erro no envio do e-mail! Tente novamente!");

// Sets the object name and returns the same pointer, so each control is created, named and stored
// in one expression; the names let findChild locate the controls.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

frmEmail::frmEmail(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Suporte Técnico por e-Mail"));
    Label1 = named(new QLabel(QStringLiteral("Para:"), this), "Label1");
    lblPara = named(new QLabel(this), "lblPara");
    // Plain text, so an address read from the configuration file is shown as typed and never read
    // as rich text.
    lblPara->setTextFormat(Qt::PlainText);
    Label2 = named(new QLabel(QStringLiteral("De:"), this), "Label2");
    txtDe = named(new QLineEdit(this), "txtDe");
    Label4 = named(new QLabel(QStringLiteral("Assunto:"), this), "Label4");
    txtAssunto = named(new QLineEdit(this), "txtAssunto");
    txtBody = named(new QPlainTextEdit(this), "txtBody");
    Label5 = named(new QLabel(QStringLiteral("Anexos:"), this), "Label5");
    lstAnexos = named(new QListWidget(this), "lstAnexos");
    // Delete removes only the first selected entry, and single selection makes that the one the
    // user picked.
    lstAnexos->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdAnexar = named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogStart),
                                      QStringLiteral("Anexar"), this),
                      "cmdAnexar");
    cmdEnviar = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                      QStringLiteral("Enviar"), this),
                      "cmdEnviar");
    cmdCancelar = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                        QStringLiteral("Cancelar"), this),
                        "cmdCancelar");
    // Enter in a field must not press a button of the dialog.
    for (QPushButton* button : {cmdAnexar, cmdEnviar, cmdCancelar}) button->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(lblPara, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(txtDe, 1, 1);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(txtAssunto, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAnexar);
    buttons->addStretch();
    buttons->addWidget(cmdEnviar);
    buttons->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // Stretch factors 3 here and 1 for the list: the body gets three quarters of any extra height
    // and the attachment list one quarter.
    layout->addWidget(txtBody, 3);
    layout->addWidget(Label5);
    layout->addWidget(lstAnexos, 1);
    layout->addLayout(buttons);
    resize(520, 460);

    connect(cmdAnexar, &QPushButton::clicked, this, &frmEmail::cmdAnexar_Click);
    connect(cmdEnviar, &QPushButton::clicked, this, &frmEmail::cmdEnviar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmEmail::cmdCancelar_Click);
    connect(lstAnexos, &QListWidget::itemDoubleClicked, this, &frmEmail::lstAnexos_DblClick);
    // Routes the list's key presses through eventFilter, which is how Delete reaches
    // lstAnexos_KeyDown.
    lstAnexos->installEventFilter(this);

    // Called last, after every control it touches exists.
    Form_Load();
}

void frmEmail::Form_Load() {
    // Always the launcher's own qv.ini, whichever configuration file start-up chose.
    lblPara->setText(readConfigValue(ctx_.programFolder + QChar('/') + config::FileName,
                                     config::Email, config::Zired));
    // The list starts empty each time the dialog is built.
    lstAnexos->clear();
}

void frmEmail::cmdAnexar_Click() {
    // The picker starts in the program folder and shows the error-log files; an empty result means
    // the user cancelled.
    const QString file = ctx_.ui.openFileName(this, kDialogTitle, ctx_.programFolder, kFilter);
    if (file.isEmpty()) return;
    // No duplicate check: a file picked twice is listed twice and attached twice.
    lstAnexos->addItem(file);
}

void frmEmail::lstAnexos_DblClick(QListWidgetItem* item) {
    // takeItem detaches the entry and hands it over, so the delete frees it; a null item is
    // ignored.
    if (item) delete lstAnexos->takeItem(lstAnexos->row(item));
}

void frmEmail::lstAnexos_KeyDown(int key) {
    // Keys other than Delete, and an empty list, change nothing.
    if (key != Qt::Key_Delete || lstAnexos->count() == 0) return;
    const QList<QListWidgetItem*> selected = lstAnexos->selectedItems();
    if (selected.isEmpty()) return;
    delete lstAnexos->takeItem(lstAnexos->row(selected.first()));
}

// Every key press on the list goes to lstAnexos_KeyDown; Delete is then consumed so the list does
// not also act on it, and other keys continue to the list as usual.
bool frmEmail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstAnexos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        lstAnexos_KeyDown(key);
        if (key == Qt::Key_Delete) return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmEmail::Enviar(platform::SendFailure* failure) {
    platform::MailMessage message;
    message.subject = txtAssunto->text();
    message.body = txtBody->toPlainText();
    message.recipient = lblPara->text();
    for (int i = 0; i < lstAnexos->count(); ++i) {
        lstAnexos->setCurrentRow(i);
        const QString path = lstAnexos->item(i)->text();
        // Each attachment carries the full path and the text after the last '/' as its name:
        // "/opt/qv/erros01.log" gives "erros01.log", and a path with no '/' gives lastIndexOf -1,
        // so mid(0) keeps the whole path.
        message.attachments.push_back({path, path.mid(path.lastIndexOf(QChar('/')) + 1)});
    }
    // The mail program's setting is read again at every send.
    const platform::SendmailTransport transport(
        ctx_.settings.value(mailsetting::Application, mailsetting::Section, mailsetting::Programa));
    return transport.send(message, failure);
}

// The box says only that the message did not go; the cause (which program was tried, and how it
// failed or that it is missing) goes to the day's error log and to standard error, where the
// workstation's administrator finds it.
void frmEmail::cmdEnviar_Click() {
    platform::SendFailure failure;
    if (Enviar(&failure)) return;
    QString description = failure.description;
    // A missing mail program gets an install hint that names the settings file, so the logged text
    // says where the program can be set.
    if (failure.status == platform::SendFailure::kMissing)
        description +=
            QStringLiteral(
                " Instale um programa compatível com sendmail (o pacote msmtp-mta, por "
                "exemplo) ou indique o programa na chave Programa do grupo [Email] de ") +
            ctx_.settings.filePath(mailsetting::Application) + QChar('.');
    const QString origem = QStringLiteral("frmEmail.Enviar");
    // The cause is logged under this origin with the failure's status code.
    GravaErro(ctx_, origem, failure.status, description);
    // The same cause on standard error, as "<program>.frmEmail.Enviar <status>: <description>".
    QTextStream(stderr) << ctx_.programName << '.' << origem << ' ' << failure.status << ": "
                        << description << Qt::endl;
    ctx_.ui.message(kSendFailed, platform::BoxIcon::None, platform::BoxButtons::Ok,
                    QStringLiteral("QV-K7"));
}

void frmEmail::cmdCancelar_Click() {
    close();
}

}  // namespace qv
