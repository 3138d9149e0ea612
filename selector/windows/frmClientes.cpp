#include "selector/windows/frmClientes.h"

#include "common/WindowPlacement.h"
#include "platform/widgets/MaskedField.h"
#include "selector/shared/SharedState_p.h"
#include "selector/validation/Validation.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brelux {

namespace {

// The window's inner area and its controls, in twips.
constexpr int kWidth = 6810;
constexpr int kHeight = 3585;
constexpr int kFieldHeight = 300;
constexpr int kLabelHeight = 255;
constexpr int kOptionHeight = 255;

constexpr int kRightEdge = 6675;  // where the controls that reach the right margin end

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

// A control's place in the design, in twips, and the width in pixels its longest value needs (0:
// its designed width is enough).
struct Slot {
    QWidget* control;
    int left, top, width, height;
    int needed = 0;
};

// The room a one-line field gives its text: its contents inside the frame, less its text margins
// and the two pixels a QLineEdit keeps clear on each side.
int textRoom(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    return contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
}

// The width at which the field shows the text whole, unscrolled: the text's advance, the cursor's
// pixel, and the field's frame and margins.
int widthShowing(const QLineEdit& field, const QString& text) {
    const int advance = int(std::ceil(QFontMetricsF(field.font()).horizontalAdvance(text)));
    return field.width() - textRoom(field) + advance + 1;
}

// The longest text a text field takes: its limit in capitals of a middle width, as names and
// addresses are written in the suite.
int widthShowingLimit(const QLineEdit& field) {
    return widthShowing(field, QString(field.maxLength(), QLatin1Char('X')));
}

int widthShowing(const QComboBox& box, const QStringList& items) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    const QRect edit = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, &box);
    const QFontMetricsF metrics(box.font());
    qreal advance = 0;
    for (const QString& item : items) advance = std::max(advance, metrics.horizontalAdvance(item));
    // The item's text is drawn one pixel inside the edit field on each side.
    return box.width() - (edit.width() - 2) + int(std::ceil(advance));
}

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
    TdbCEP->setMask(kCepMask);
    tdbCidade = textField(this, "tdbCidade", 30);
    cmbUF = new QComboBox(this);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbUF->setEditable(false);
    cmbUF->addItems(stateCodes());
    cmbUF->setCurrentIndex(-1);
    tdbFone = textField(this, "tdbFone", 15);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    layOut();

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

// The design's layout, widened where a field needs more room for its longest value at the window's
// font: each row keeps its controls' order and the gaps between them, a control that needs more
// room grows and pushes the rest of its row to the right, and the window widens as far as its
// longest row needs. The controls that end at the right margin in the design end there still (the
// fields grow to it, OK moves with it). Heights and tops are the design's.
void frmClientes::layOut() {
    const auto px = [this](int twips) { return common::twipsToPixels(*this, twips); };
    const auto designed = [&](const Slot& s) { return px(s.left + s.width) - px(s.left); };
    const auto sized = [&](const Slot& s) {
        s.control->resize(designed(s), px(s.top + s.height) - px(s.top));
    };

    std::vector<std::vector<Slot>> rows{
        {{tdbNome, 120, 390, 6555, kFieldHeight}},
        {{fraDocto, 120, 780, 2295, 615},
         {tdbNumDocto, 2520, 1080, 1815, kFieldHeight},
         {tdbIERG, 4440, 1080, 2235, kFieldHeight}},
        {{tdbEnder, 120, 1740, 6555, kFieldHeight}},
        {{tdbBairro, 120, 2400, 2055, kFieldHeight},
         {TdbCEP, 2280, 2400, 1455, kFieldHeight},
         {tdbCidade, 3825, 2400, 2850, kFieldHeight}},
        {{cmbUF, 120, 3105, 735, 315},
         {tdbFone, 1080, 3105, 1935, kFieldHeight},
         {cmdOK, 5760, 2790, 915, 645}},
    };
    // What each control needs, measured at its designed size.
    const auto widest = [this](const QString& mask, int letterPlaces) {
        return platform::MaskedField::widestText(mask, letterPlaces, font());
    };
    for (auto& row : rows) {
        for (Slot& slot : row) {
            sized(slot);
            if (slot.control == tdbNumDocto)
                slot.needed = std::max(widthShowing(*tdbNumDocto, widest(kCpfMask, 0)),
                                       widthShowing(*tdbNumDocto, widest(kCnpjMask, kCnpjLetters)));
            else if (slot.control == TdbCEP)
                slot.needed = widthShowing(*TdbCEP, widest(kCepMask, 0));
            else if (slot.control == cmbUF)
                slot.needed = widthShowing(*cmbUF, stateCodes());
            else if (auto* field = qobject_cast<QLineEdit*>(slot.control))
                slot.needed = widthShowingLimit(*field);
        }
    }

    int width = px(kWidth);
    for (const auto& row : rows) {
        int shift = 0;
        for (const Slot& slot : row) {
            const int grown = std::max(designed(slot), slot.needed);
            shift += grown - designed(slot);
            width = std::max(width, px(slot.left + slot.width) + shift + px(kWidth - kRightEdge));
        }
    }
    setFixedSize(width, px(kHeight));

    const int rightEdge = width - px(kWidth - kRightEdge);
    for (const auto& row : rows) {
        int shift = 0;
        for (const Slot& slot : row) {
            int left = px(slot.left) + shift;
            int w = std::max(designed(slot), slot.needed);
            shift += w - designed(slot);
            if (slot.left + slot.width == kRightEdge) {
                if (slot.control == cmdOK)
                    left = rightEdge - w;
                else
                    w = rightEdge - left;
            }
            slot.control->setGeometry(left, px(slot.top), w,
                                      px(slot.top + slot.height) - px(slot.top));
        }
    }
    // The options inside their frame, as designed.
    const auto inFrame = [&](QWidget* option, int left, int width) {
        option->setGeometry(px(left), px(240), px(left + width) - px(left),
                            px(240 + kOptionHeight) - px(240));
    };
    inFrame(optDocto[1], 1080, 1095);
    inFrame(optDocto[0], 120, 930);

    const auto designLeft = [&](const QWidget* control) {
        for (const auto& row : rows)
            for (const Slot& slot : row)
                if (slot.control == control) return slot.left;
        return 0;
    };

    // Each caption above its field, moved with it, and never narrower than its text.
    const std::array<QWidget*, 9> captioned{tdbNome, tdbNumDocto, tdbIERG, tdbEnder, tdbBairro,
                                            TdbCEP,  tdbCidade,   cmbUF,   tdbFone};
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        const Caption& c = kCaptions[i];
        const int w = std::max(px(c.left + c.width) - px(c.left), Label1[i]->sizeHint().width());
        Label1[i]->setGeometry(px(c.left) + captioned[i]->x() - px(designLeft(captioned[i])),
                               px(c.top), w, px(c.top + kLabelHeight) - px(c.top));
    }
}

void frmClientes::setDocumentMask(bool cnpj) {
    tdbNumDocto->setMask(cnpj ? kCnpjMask : kCpfMask);
    tdbNumDocto->setLetterPlaces(cnpj ? kCnpjLetters : 0);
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
    const AuxData& aux = shared().DadosAux;
    tdbNome->setText(aux.Nome);

    const qsizetype n = aux.CNPJ.trimmed().size();
    const bool cnpj = n > 14;
    setDocumentMask(cnpj);
    optDocto[cnpj ? 1 : 0]->setChecked(true);
    tdbNumDocto->setFormattedText(n > 0 ? aux.CNPJ : QString());

    tdbIERG->setText(aux.InsEst);
    tdbEnder->setText(aux.Ender);
    tdbBairro->setText(aux.Bairro);
    TdbCEP->setFormattedText(formataCep(aux.Cep));
    tdbCidade->setText(aux.Cidade);
    cmbUF->setCurrentIndex(IndiceUF(aux.UF));
    tdbFone->setText(aux.Fone);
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
    const bool valid =
        optDocto[1]->isChecked() ? ValidaCNPJ(digitos, true) : ValidaCPF(digitos, true);
    if (!valid) tdbNumDocto->setFocus();
    return valid;
}

void frmClientes::cmdOK_Click() {
    AuxData& aux = shared().DadosAux;
    aux.Nome = tdbNome->text();
    aux.CNPJ = tdbNumDocto->formattedText();
    aux.InsEst = tdbIERG->text();
    aux.Ender = tdbEnder->text();
    aux.Bairro = tdbBairro->text();
    aux.Cep = TdbCEP->rawValue().toInt();
    aux.Cidade = tdbCidade->text();
    aux.UF = cmbUF->currentIndex() >= 0 ? cmbUF->currentText() : QString();
    aux.Fone = tdbFone->text();
    accept();
}

void frmClientes::done(int result) {
    ui().setPointer(platform::MousePointer::Default);
    QDialog::done(result);
}

void showRegistration(QWidget* parent) {
    frmClientes window(parent);
    window.exec();
}

}  // namespace brelux
