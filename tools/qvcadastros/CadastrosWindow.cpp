/*
 * Puts a party selector on the clifor table beside a panel of what a program reads from it and a
 * list of its events. The constructor sets the selector up, adds a row that pushes a typed
 * document into it, and builds one label per entry of kReadProperties, each named after its
 * property. The selector's MudaCodigo and WebService signals refresh that panel first and then log
 * a line, so the panel already holds the new values when the event appears.
 */
#include "CadastrosWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <QTime>
#include <QVBoxLayout>

namespace {

// What the program reads, in the order the panel shows it.
const char* const kReadProperties[] = {
    "Nome",       "Docto",      "ContReg", "Aux_Nome", "Aux_CNPJ", "Aux_InsEst", "Aux_Ender",
    "Aux_Bairro", "Aux_Cidade", "Aux_UF",  "Aux_Fone", "Aux_Cep",  "URL"};

}  // namespace

CadastrosWindow::CadastrosWindow(brelux::ConnectionPtr connection, const QString& userName,
                                 QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(QStringLiteral("Clientes/Fornecedores - Cadastros"));

    selector_ = new brelux::ZiredBrelux;
    selector_->setObjectName(QStringLiteral("selector"));
    selector_->setMinimumSize(selector_->sizeHint());
    selector_->setCaption(QStringLiteral("Cliente/Fornecedor"));
    selector_->setTabela(QStringLiteral("clifor"));
    selector_->setSemCadastro(true);
    selector_->setMostraCartao(true);
    // The list of parties while the clerk types (a thread and a connection of the selector's own).
    selector_->setInstantSearch(true);
    selector_->setConexao(std::move(connection));  // builds the mode list from the parameters
    selector_->setNome(QString());
    selector_->setDocto(QString());

    auto* lookup = new QHBoxLayout;
    auto* documentLabel = new QLabel(QStringLiteral("&Mostrar o dono do documento:"));
    lookup->addWidget(documentLabel);
    document_ = new QLineEdit;
    documentLabel->setBuddy(document_);
    document_->setObjectName(QStringLiteral("document"));
    document_->setPlaceholderText(QStringLiteral("CPF ou CNPJ como gravado"));
    lookup->addWidget(document_, 1);
    auto* show = new QPushButton(QStringLiteral("Mostrar"));
    lookup->addWidget(show);
    // The text goes to the selector as typed, with no punctuation added or removed, so it must
    // match the document as stored.
    connect(show, &QPushButton::clicked, this, [this] { selector_->setDocto(document_->text()); });
    // Enter in the field clicks the button, so both ways of asking run the same lambda.
    connect(document_, &QLineEdit::returnPressed, show, &QPushButton::click);

    auto* left = new QVBoxLayout;
    left->addWidget(selector_);
    left->addLayout(lookup);
    left->addStretch(1);

    auto* readBox = new QGroupBox(QStringLiteral("O que o programa lê do seletor"));
    panel_ = new QFormLayout(readBox);
    // Each label's object name is the property name, which is how refreshPanel finds it again; a
    // name added to kReadProperties gets its row and its refresh together.
    for (const char* name : kReadProperties) {
        auto* value = new QLabel;
        value->setObjectName(QLatin1String(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The row's caption is the name plus a colon, for example "Nome:".
        panel_->addRow(QLatin1String(name) + QLatin1Char(':'), value);
    }
    auto* eventBox = new QGroupBox(QStringLiteral("Eventos"));
    auto* eventLayout = new QVBoxLayout(eventBox);
    events_ = new QListWidget;
    events_->setObjectName(QStringLiteral("events"));
    eventLayout->addWidget(events_);

    auto* right = new QVBoxLayout;
    right->addWidget(readBox);
    right->addWidget(eventBox, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(new QLabel(QStringLiteral("Usuário: %1").arg(userName.toUpper())));

    connect(selector_, &brelux::ZiredBrelux::MudaCodigo, this, [this] {
        refreshPanel();
        // For example "MudaCodigo: SILVA (123.456.789-09)", with the name and document read after
        // the change.
        logEvent(QStringLiteral("MudaCodigo: %1 (%2)").arg(selector_->Nome(), selector_->Docto()));
    });
    connect(selector_, &brelux::ZiredBrelux::WebService, this, [this] {
        refreshPanel();
        logEvent(QStringLiteral("WebService: %1").arg(selector_->URL()));
    });
    // Fills the panel once before any signal, with what the selector holds after the empty name
    // and document above.
    refreshPanel();
    resize(920, 520);
}

// findChild searches all descendants by object name; a name with no label is skipped, and a
// property that does not exist reads as an empty string.
void CadastrosWindow::refreshPanel() {
    for (const char* name : kReadProperties)
        if (auto* value = findChild<QLabel*>(QLatin1String(name)))
            value->setText(selector_->property(name).toString());
}

// Each event is listed in the window and written to the standard output as one line, for
// whoever follows the program from a terminal.
void CadastrosWindow::logEvent(const QString& text) {
    // A prefix such as "14:03:07 " goes only to the list; the standard output gets the bare text.
    events_->addItem(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text);
    events_->scrollToBottom();
    QTextStream(stdout) << text << Qt::endl;
}
