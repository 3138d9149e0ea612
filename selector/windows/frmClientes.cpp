#include "selector/windows/frmClientes.h"

#include "common/WindowPlacement.h"
#include "platform/widgets/MaskedField.h"
#include "selector/shared/SharedState_p.h"
#include "selector/validation/Validacao.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace brelux {

namespace {

// The window's inner area and its controls, in twips.
constexpr int kWidth = 6810;
constexpr int kHeight = 3585;
constexpr int kFieldHeight = 300;
constexpr int kLabelHeight = 255;
constexpr int kOptionHeight = 255;

struct Caption {
    const char* text;
    int left, top, width;
};
constexpr std::array<Caption, 9> kCaptions{{
    {"Nome", 120, 90, 1000},
    {"Documento", 2520, 780, 1815},
    {"Inscrição Estadual/R.G.", 4440, 810, 2235},
    {"Logradouro", 120, 1470, 2000},
    {"Bairro", 120, 2130, 2055},
    {"CEP", 2280, 2130, 1455},
    {"Cidade", 3825, 2130, 2850},
    {"UF", 120, 2835, 735},
    {"Fone", 1080, 2835, 1935},
}};

bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLineEdit* textField(QWidget* parent, const char* name, int limit) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(limit);
    return field;
}

}  // namespace

frmClientes::frmClientes(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    setModal(true);

    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        Label1[i] = new QLabel(QString::fromUtf8(kCaptions[i].text), this);

    tdbNome = textField(this, "tdbNome", 50);
    fraDocto = new QGroupBox(QStringLiteral("Pessoa"), this);
    optDocto[1] = new QRadioButton(QStringLiteral("Jurídica"), fraDocto);
    optDocto[1]->setToolTip(QStringLiteral("selecione se o documento for CNPJ"));
    optDocto[0] = new QRadioButton(QStringLiteral("Física"), fraDocto);
    optDocto[0]->setToolTip(QStringLiteral("selecione se o documento for CPF"));
    tdbNumDocto = new platform::MaskedField(this);
    tdbNumDocto->setObjectName(QStringLiteral("tdbNumDocto"));
    setDocumentMask(true);
    tdbIERG = textField(this, "tdbIERG", 20);
    tdbEnder = textField(this, "tdbEnder", 40);
    tdbBairro = textField(this, "tdbBairro", 20);
    TdbCEP = new platform::MaskedField(this);
    TdbCEP->setObjectName(QStringLiteral("TdbCEP"));
    TdbCEP->setMask(kMascaraCEP);
    tdbCidade = textField(this, "tdbCidade", 30);
    cmbUF = new QComboBox(this);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbUF->setEditable(false);
    cmbUF->addItems(estados());
    cmbUF->setCurrentIndex(-1);
    tdbFone = textField(this, "tdbFone", 15);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    setFixedSize(common::twipsToPixels(*this, kWidth), common::twipsToPixels(*this, kHeight));
    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        placeTwips(Label1[i], kCaptions[i].left, kCaptions[i].top, kCaptions[i].width,
                   kLabelHeight);
    placeTwips(tdbNome, 120, 390, 6555, kFieldHeight);
    placeTwips(fraDocto, 120, 780, 2295, 615);
    placeTwips(optDocto[1], 1080, 240, 1095, kOptionHeight);
    placeTwips(optDocto[0], 120, 240, 930, kOptionHeight);
    placeTwips(tdbNumDocto, 2520, 1080, 1815, kFieldHeight);
    placeTwips(tdbIERG, 4440, 1080, 2235, kFieldHeight);
    placeTwips(tdbEnder, 120, 1740, 6555, kFieldHeight);
    placeTwips(tdbBairro, 120, 2400, 2055, kFieldHeight);
    placeTwips(TdbCEP, 2280, 2400, 1455, kFieldHeight);
    placeTwips(tdbCidade, 3825, 2400, 2850, kFieldHeight);
    placeTwips(cmbUF, 120, 3105, 735, 315);
    placeTwips(tdbFone, 1080, 3105, 1935, kFieldHeight);
    placeTwips(cmdOK, 5760, 2790, 915, 645);

    const QList<QWidget*> tabOrder{tdbNome, fraDocto, optDocto[1], optDocto[0], tdbNumDocto,
                                   tdbIERG, tdbEnder, tdbBairro,   TdbCEP,      tdbCidade,
                                   cmbUF,   tdbFone,  cmdOK};
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QWidget* control : tabOrder)
        if (control != fraDocto && control != cmdOK) control->installEventFilter(this);

    for (int index : {0, 1}) {
        // As in any group of options, Tab stops at the selected one alone.
        optDocto[index]->setFocusPolicy(Qt::ClickFocus);
        connect(optDocto[index], &QRadioButton::toggled, this, [this, index](bool checked) {
            optDocto[index]->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
            if (checked) optDocto_Click(index);
        });
    }
    tdbNumDocto->setValidation([this] { return tdbNumDocto_Validate(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmClientes::cmdOK_Click);
}

void frmClientes::placeTwips(QWidget* control, int left, int top, int width, int height) {
    const auto px = [this](int twips) { return common::twipsToPixels(*this, twips); };
    control->setGeometry(px(left), px(top), px(left + width) - px(left),
                         px(top + height) - px(top));
}

void frmClientes::setDocumentMask(bool cnpj) {
    tdbNumDocto->setMask(cnpj ? kMascaraCNPJ : kMascaraCPF);
    tdbNumDocto->setLetterPlaces(cnpj ? kLetrasCNPJ : 0);
}

// The window keeps its designed size and is placed when shown, once its frame is known.
void frmClientes::showEvent(QShowEvent* event) {
    activatedSinceShown_ = false;
    QDialog::showEvent(event);
    common::placeWindow(*this);
}

// The window is modal: it becomes active once per opening. Coming back to it from a message box of
// its own, or from another program, is no new activation and keeps what the user typed.
void frmClientes::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedSinceShown_) {
        activatedSinceShown_ = true;
        Form_Activate();
    }
}

void frmClientes::Form_Activate() {
    ui().setPointer(platform::MousePointer::Default);
    const TipoDadosAux& dados = shared().DadosAux;
    tdbNome->setText(dados.Nome);

    const qsizetype n = dados.CNPJ.trimmed().size();
    const bool cnpj = n > 14;
    setDocumentMask(cnpj);
    optDocto[cnpj ? 1 : 0]->setChecked(true);
    tdbNumDocto->setFormattedText(n > 0 ? dados.CNPJ : QString());

    tdbIERG->setText(dados.InsEst);
    tdbEnder->setText(dados.Ender);
    tdbBairro->setText(dados.Bairro);
    TdbCEP->setFormattedText(formataCep(dados.Cep));
    tdbCidade->setText(dados.Cidade);
    cmbUF->setCurrentIndex(IndiceUF(dados.UF));
    tdbFone->setText(dados.Fone);
}

void frmClientes::optDocto_Click(int index) {
    if (optDocto[index]->isChecked()) setDocumentMask(index == 1);
}

bool frmClientes::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnter(event)) return QDialog::eventFilter(watched, event);
    if (watched == optDocto[0] || watched == optDocto[1])
        tdbNumDocto->setFocus(Qt::TabFocusReason);
    else if (watched == cmbUF)
        tdbFone->setFocus(Qt::TabFocusReason);
    else
        focusNextChild();
    return true;
}

bool frmClientes::tdbNumDocto_Validate() {
    const QString digitos = tdbNumDocto->rawValue();
    // Nothing typed, or only zeros: nothing to check. A number with a letter anywhere is checked.
    if (digitos.count(QLatin1Char('0')) == digitos.size()) return true;
    const bool valido =
        optDocto[1]->isChecked() ? ValidaCNPJ(digitos, true) : ValidaCPF(digitos, true);
    if (!valido) tdbNumDocto->setFocus();
    return valido;
}

void frmClientes::cmdOK_Click() {
    TipoDadosAux& dados = shared().DadosAux;
    dados.Nome = tdbNome->text();
    dados.CNPJ = tdbNumDocto->formattedText();
    dados.InsEst = tdbIERG->text();
    dados.Ender = tdbEnder->text();
    dados.Bairro = tdbBairro->text();
    dados.Cep = TdbCEP->rawValue().toInt();
    dados.Cidade = tdbCidade->text();
    dados.UF = cmbUF->currentIndex() >= 0 ? cmbUF->currentText() : QString();
    dados.Fone = tdbFone->text();
    accept();
}

void frmClientes::done(int result) {
    ui().setPointer(platform::MousePointer::Default);
    QDialog::done(result);
}

void mostraCadastro(QWidget* parent) {
    frmClientes janela(parent);
    janela.exec();
}

}  // namespace brelux
