/*
 * Implements the party selector widget: a mode list, a key box and a result frame of labels and
 * pictures, laid out in twips. The public class forwards its state and work to the
 * ZiredBreluxPrivate object in d, which owns the parts and the stored fields. Each property setter
 * calls announce, which emits propertyChanged unless a load is under way. The Aux_ properties, the
 * current table and eSQL live in shared(), not in d. savedProperties is one static table of key,
 * defaults, getter and setter that drives both readProperties and writeProperties. eventFilter
 * routes the key box's and the mode list's focus and key events into the private search handlers.
 */
#include "selector/control/ZiredBrelux.h"

#include "selector/control/ZiredBrelux_p.h"

#include "common/WindowPlacement.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/db/Error.h"
#include "selector/control/ControlPictures.h"
#include "selector/shared/SharedState_p.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace brelux {

namespace {

// The class's constants, copied at compile time: the library itself uses none of them at run
// time, so that they stay constants of the headers and no symbol of the library.
constexpr QLatin1StringView designCaption = ZiredBrelux::kDesignCaption;
constexpr QLatin1StringView designNome = ZiredBrelux::kDesignNome;
constexpr QLatin1StringView designDocto = ZiredBrelux::kDesignDocto;
constexpr QLatin1StringView defaultCaption = ZiredBrelux::kDefaultCaption;
constexpr quint32 buttonFace = ZiredBrelux::kButtonFace;

// The control's colours (OLE colours are 0x00BBGGRR).
const QColor kValueBackground(0xFF, 0xFF, 0xC0);  // &H00C0FFFF, light yellow
const QColor kDarkBlue(0x00, 0x00, 0xC0);         // &H00C00000

// A caption label: dark blue text on the parent's own background.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kDarkBlue);
    label->setPalette(palette);
    return label;
}

// A value label needs autoFillBackground for its Window colour, the light yellow, to be painted at
// all.
QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kValueBackground);
    palette.setColor(QPalette::WindowText, kDarkBlue);
    label->setPalette(palette);
    return label;
}

}  // namespace

ZiredBreluxPrivate::ZiredBreluxPrivate(ZiredBrelux* control) : q(control) {}

// The parts are built first, because applyBackColor and the properties reach them through d.
ZiredBrelux::ZiredBrelux(QWidget* parent)
    : QWidget(parent), d(std::make_unique<ZiredBreluxPrivate>(this)) {
    setObjectName(QStringLiteral("ZiredBrelux"));
    d->buildParts();
    d->applyBackColor();
}

ZiredBrelux::~ZiredBrelux() {
    // The searches while typing are stopped here, while d and the child widgets still exist.
    d->stopInstant();
}

void ZiredBreluxPrivate::buildParts() {
    // The layout's lengths were made for a small, narrow face (8 points): a semi-condensed 8 points
    // keeps the captions inside their places.
    QFont smaller = q->font();
    // Children take the control's font unless they set their own, so the captions and fields all
    // get the 8-point semi-condensed face.
    smaller.setPointSize(8);
    smaller.setStretch(QFont::SemiCondensed);
    q->setFont(smaller);

    // Every position and size below is in twips, against the control, as is the 6735 by 1815 of
    // sizeHint.
    const auto place = [this](QWidget* w, int left, int top, int width, int height) {
        common::placeTwips(*w, *q, left, top, width, height);
    };

    fraSeleciona_ = new QGroupBox(q);
    fraSeleciona_->setObjectName(QStringLiteral("fraSeleciona"));
    // The outer frame covers the whole control, at the same 6735 by 1815 twips that sizeHint
    // gives.
    place(fraSeleciona_, 0, 0, 6735, 1815);

    lblPesquisaPor_ = caption(QStringLiteral("Pesquisa por:"), fraSeleciona_);
    place(lblPesquisaPor_, 120, 240, 975, 255);

    cmbModo_ = new QComboBox(fraSeleciona_);
    cmbModo_->setObjectName(QStringLiteral("cmbModo"));
    cmbModo_->setToolTip(QStringLiteral("selecione o modo de pesquisa"));
    place(cmbModo_, 1200, 240, 1575, 315);

    tdbChave_ = new QLineEdit(fraSeleciona_);
    tdbChave_->setObjectName(QStringLiteral("tdbChave"));
    place(tdbChave_, 2880, 240, 3720, 315);

    // Shown as a loaded control with neither "Caption", "Nome" nor "Docto" saved shows them; the
    // design texts are a designer's (initProperties).
    fraResultado_ = new QGroupBox(defaultCaption, fraSeleciona_);
    fraResultado_->setObjectName(QStringLiteral("fraResultado"));
    {
        QPalette palette = fraResultado_->palette();
        palette.setColor(QPalette::WindowText, kDarkBlue);
        fraResultado_->setPalette(palette);
    }
    place(fraResultado_, 120, 600, 6495, 1095);

    lblNomeCaption_ = caption(QStringLiteral("Nome:"), fraResultado_);
    place(lblNomeCaption_, 120, 240, 615, 255);
    lblNome_ = valueLabel(QStringLiteral("lblNome"), QString(), fraResultado_);
    place(lblNome_, 720, 240, 5655, 315);
    lblDoctoCaption_ = caption(QStringLiteral("Docto:"), fraResultado_);
    place(lblDoctoCaption_, 120, 600, 615, 255);
    lblCNPJ_ = valueLabel(QStringLiteral("lblCNPJ"), QString(), fraResultado_);
    place(lblCNPJ_, 720, 600, 1815, 315);
    lblCidadeCaption_ = caption(QStringLiteral("Cidade/UF:"), fraResultado_);
    place(lblCidadeCaption_, 2640, 600, 855, 255);
    lblCidade_ = valueLabel(QStringLiteral("lblCidade"), QString(), fraResultado_);
    place(lblCidade_, 3600, 600, 2775, 315);

    imgFiltro_ = new QLabel(fraResultado_);
    imgFiltro_->setObjectName(QStringLiteral("imgFiltro"));
    imgFiltro_->setPixmap(filterPicture());
    imgFiltro_->setAlignment(Qt::AlignCenter);
    // The filter and key pictures sit at the lower left of the result frame; FVisible and CVisible
    // show and hide them.
    place(imgFiltro_, 45, 810, 240, 240);
    imgChave_ = new QLabel(fraResultado_);
    imgChave_->setObjectName(QStringLiteral("imgChave"));
    imgChave_->setPixmap(keyPicture());
    imgChave_->setAlignment(Qt::AlignCenter);
    place(imgChave_, 360, 810, 240, 240);

    // The animation panel lies over the whole result area; nothing shows it.
    fraAvi_ = new QFrame(fraResultado_);
    fraAvi_->setObjectName(QStringLiteral("fraAvi"));
    place(fraAvi_, 15, 180, 6450, 870);
    AnimLogin_ = new platform::ClipPlayer(fraAvi_);
    AnimLogin_->setObjectName(QStringLiteral("AnimLogin"));
    place(AnimLogin_, 2460, 75, 870, 735);
    fraAvi_->hide();

    // Focusing the control gives the focus to the key box.
    q->setFocusProxy(tdbChave_);
    q->setFocusPolicy(Qt::StrongFocus);
    // The key box's and the mode list's events come to ZiredBrelux::eventFilter first.
    tdbChave_->installEventFilter(q);
    cmbModo_->installEventFilter(q);
    // textChanged also fires on setText, so any new text, typed or set, clears found_; textEdited
    // fires only on the user's edits, which alone start the search while typing.
    QObject::connect(tdbChave_, &QLineEdit::textChanged, q, [this] { found_ = false; });
    QObject::connect(tdbChave_, &QLineEdit::textEdited, q,
                     [this](const QString& text) { instantTextEdited(text); });
    // activated fires only on the user's choice, not when the code changes the current item.
    QObject::connect(cmbModo_, &QComboBox::activated, q, [this] { cmbModo_Click(); });

    q->resize(q->sizeHint());
}

QSize ZiredBrelux::sizeHint() const {
    // 6735 by 1815 twips, converted for this widget.
    return {common::twipsToPixels(*this, 6735), common::twipsToPixels(*this, 1815)};
}

void ZiredBreluxPrivate::announce(const QString& name) {
    // While loading_ is set no change is announced, so reading a bag emits nothing property by
    // property.
    if (!loading_) emit q->propertyChanged(name);
}

// --- Properties -------------------------------------------------------------------------------

// The control's own state, whatever its host's.
bool ZiredBrelux::Enabled() const {
    // isEnabled would also be false under a disabled parent; WA_ForceDisabled is set only by
    // disabling this widget itself.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void ZiredBrelux::setEnabled(bool value) {
    QWidget::setEnabled(value);
    d->announce(QStringLiteral("Enabled"));
}

bool ZiredBrelux::FVisible() const {
    // isHidden tells whether the picture was hidden explicitly, so the value holds even before the
    // control is shown.
    return !d->imgFiltro_->isHidden();
}

void ZiredBrelux::setFVisible(bool value) {
    d->imgFiltro_->setVisible(value);
    d->announce(QStringLiteral("FVisible"));
}

bool ZiredBrelux::CVisible() const {
    return !d->imgChave_->isHidden();
}

void ZiredBrelux::setCVisible(bool value) {
    d->imgChave_->setVisible(value);
    d->announce(QStringLiteral("CVisible"));
}

QString ZiredBrelux::Docto() const {
    return d->lblCNPJ_->text();
}

void ZiredBrelux::setDocto(const QString& value) {
    d->lblCNPJ_->setText(value);
    // A form designer cannot give the control a connection: there the value is only shown.
    if (!d->loading_ && !d->designMode_) {
        // The party is looked up first, MudaCodigo is emitted, and then the key box is given
        // foundCode_.
        d->LocalizaDocto(value);
        emit MudaCodigo();
        d->tdbChave_->setText(d->foundCode_);
    }
    d->announce(QStringLiteral("Docto"));
}

QString ZiredBrelux::Tabela() const {
    return d->tabela_;
}

void ZiredBrelux::setTabela(const QString& value) {
    d->tabela_ = value;
    // Outside a load, the shared TabelaAtual follows the control's table.
    if (!d->loading_) shared().TabelaAtual = Tabela();
    d->announce(QStringLiteral("Tabela"));
}

bool ZiredBrelux::SemCadastro() const {
    return d->semCadastro_;
}

void ZiredBrelux::setSemCadastro(bool value) {
    d->semCadastro_ = value;
    d->announce(QStringLiteral("SemCadastro"));
}

// These text properties are kept in the shared DadosAux, not in d.
#define BRELUX_AUX_TEXT(Property, Field)                    \
    QString ZiredBrelux::Property() const {                 \
        return shared().DadosAux.Field;                     \
    }                                                       \
    void ZiredBrelux::set##Property(const QString& value) { \
        shared().DadosAux.Field = value;                    \
        d->announce(QStringLiteral(#Property));             \
    }
BRELUX_AUX_TEXT(Aux_Nome, Nome)
BRELUX_AUX_TEXT(Aux_CNPJ, CNPJ)
BRELUX_AUX_TEXT(Aux_InsEst, InsEst)
BRELUX_AUX_TEXT(Aux_Ender, Ender)
BRELUX_AUX_TEXT(Aux_Bairro, Bairro)
BRELUX_AUX_TEXT(Aux_Cidade, Cidade)
BRELUX_AUX_TEXT(Aux_UF, UF)
BRELUX_AUX_TEXT(Aux_Fone, Fone)
#undef BRELUX_AUX_TEXT

qint32 ZiredBrelux::Aux_Cep() const {
    return shared().DadosAux.Cep;
}

void ZiredBrelux::setAux_Cep(qint32 value) {
    shared().DadosAux.Cep = value;
    d->announce(QStringLiteral("Aux_Cep"));
}

bool ZiredBrelux::eSQL() const {
    return d->eSQL_;
}

void ZiredBrelux::seteSQL(bool value) {
    d->eSQL_ = value;
    if (!d->loading_) shared().eSQLAtual = eSQL();
    d->announce(QStringLiteral("eSQL"));
}

ConnectionPtr ZiredBrelux::Conexao() {
    // A connection is made on the first read, so Conexao never returns null.
    if (!d->conexao_) d->conexao_ = std::make_shared<platform::db::Connection>();
    return d->conexao_;
}

void ZiredBrelux::setConexao(ConnectionPtr value) {
    d->stopInstant();  // the searches while typing open their connection like the new one
    d->conexao_ = std::move(value);
    d->announce(QStringLiteral("Conexao"));
    // The mode list is rebuilt for the new connection, except during a load.
    if (!d->loading_) d->MontaModos();
}

QString ZiredBrelux::Nome() const {
    return d->lblNome_->text();
}

void ZiredBrelux::setNome(const QString& value) {
    d->lblNome_->setText(value);
    d->announce(QStringLiteral("Nome"));
}

qint32 ZiredBrelux::ContReg() const {
    return d->contReg_;
}

void ZiredBrelux::setContReg(qint32) {
    // ContReg cannot be set: in design mode it fails with SetNotPermitted, otherwise with
    // SetNotSupportedAtRunTime; a load writes contReg_ directly.
    const qint32 number =
        d->designMode_ ? errors::SetNotPermitted : errors::SetNotSupportedAtRunTime;
    throw ControlError(number, errorDescription(number));
}

QString ZiredBrelux::Caption() const {
    return d->fraResultado_->title();
}

void ZiredBrelux::setCaption(const QString& value) {
    d->fraResultado_->setTitle(value);
    d->announce(QStringLiteral("Caption"));
}

// The properties that only keep their value.
#define BRELUX_STORED(Type, Property, member)     \
    Type ZiredBrelux::Property() const {          \
        return d->member;                         \
    }                                             \
    void ZiredBrelux::set##Property(Type value) { \
        d->member = value;                        \
        d->announce(QStringLiteral(#Property));   \
    }
BRELUX_STORED(bool, Cartao, cartao_)
BRELUX_STORED(bool, MostraCartao, mostraCartao_)
#undef BRELUX_STORED

#define BRELUX_STORED_TEXT(Property, member)                \
    QString ZiredBrelux::Property() const {                 \
        return d->member;                                   \
    }                                                       \
    void ZiredBrelux::set##Property(const QString& value) { \
        d->member = value;                                  \
        d->announce(QStringLiteral(#Property));             \
    }
BRELUX_STORED_TEXT(Condicao, condicao_)
BRELUX_STORED_TEXT(CarregaCombo, carregaCombo_)
BRELUX_STORED_TEXT(FileAvi, fileAvi_)
BRELUX_STORED_TEXT(CodigoCartao, codigoCartao_)
BRELUX_STORED_TEXT(URL, url_)
#undef BRELUX_STORED_TEXT

quint32 ZiredBrelux::BackColor() const {
    return d->backColor_;
}

void ZiredBrelux::setBackColor(quint32 value) {
    d->backColor_ = value;
    // The new colour is painted at once.
    d->applyBackColor();
    d->announce(QStringLiteral("BackColor"));
}

bool ZiredBrelux::instantSearch() const {
    return d->instantSearch_;
}

void ZiredBrelux::setInstantSearch(bool on) {
    d->instantSearch_ = on;
    // Turning the search while typing off also stops any search under way.
    if (!on) d->stopInstant();
    d->announce(QStringLiteral("instantSearch"));
}

bool ZiredBrelux::designMode() const {
    return d->designMode_;
}

void ZiredBrelux::setDesignMode(bool on) {
    // designMode and loading are not saved properties, so neither is announced.
    d->designMode_ = on;
}

void ZiredBrelux::setLoadingProperties(bool on) {
    d->loading_ = on;
}

void ZiredBrelux::FormataDocto() {
    d->FormataDocto();
}

void ZiredBrelux::Pesquisa() {
    d->Pesquisa();
}

void ZiredBrelux::MontaModos() {
    d->MontaModos();
}

QColor ZiredBreluxPrivate::colorFromOle(quint32 oleColor, const QPalette& palette) {
    // With the high bit set, the low byte names a system colour: 0x8000000F is the button face,
    // taken from the palette's Button, and so is any index not listed.
    if (oleColor & 0x80000000u) {
        switch (oleColor & 0xFFu) {
            case 0x05:
                return palette.color(QPalette::Base);  // window
            case 0x08:
                return palette.color(QPalette::Text);  // window text
            case 0x0D:
                return palette.color(QPalette::Highlight);  // highlight
            case 0x0E:
                return palette.color(QPalette::HighlightedText);  // highlight text
            case 0x12:
                return palette.color(QPalette::ButtonText);  // button text
            case 0x0F:                                       // button face
            default:
                return palette.color(QPalette::Button);
        }
    }
    // Otherwise the value is 0x00BBGGRR: 0x00C0FFFF gives red FF, green FF, blue C0, the light
    // yellow.
    return QColor(int(oleColor & 0xFF), int((oleColor >> 8) & 0xFF), int((oleColor >> 16) & 0xFF));
}

void ZiredBreluxPrivate::applyBackColor() {
    QPalette palette = q->palette();
    // System colours come from the application's palette for this widget, not from q's own
    // palette, whose Window colour has already been overwritten.
    palette.setColor(QPalette::Window, colorFromOle(backColor_, QApplication::palette(q)));
    q->setPalette(palette);
    // Without autoFillBackground the Window colour would not be painted behind the control.
    q->setAutoFillBackground(true);
}

// --- Dispatch identifiers ---------------------------------------------------------------------

QVariant ZiredBrelux::propertyByDispatchId(qint32 dispatchId) {
    const PropertyIdentity* row = brelux::propertyByDispatchId(dispatchId);
    // An unknown identifier reads as an invalid QVariant.
    return row ? property(row->name) : QVariant();
}

qint32 ZiredBrelux::setPropertyByDispatchId(qint32 dispatchId, const QVariant& value) {
    const PropertyIdentity* row = brelux::propertyByDispatchId(dispatchId);
    if (!row) return errors::MemberNotFound;
    // setContReg always throws, so ContReg always returns its error number here and never reaches
    // setProperty.
    if (qstrcmp(row->name, "ContReg") == 0) {
        try {
            setContReg(value.toInt());
        } catch (const ControlError& e) {
            return e.number();
        }
    }
    // setProperty's false, when the value does not convert, becomes TypeMismatch.
    return setProperty(row->name, value) ? 0 : errors::TypeMismatch;
}

QString ZiredBrelux::errorDescription(qint32 number) {
    switch (number) {
        case errors::SetNotSupportedAtRunTime:
            return QStringLiteral("A propriedade não pode ser definida em tempo de execução.");
        case errors::SetNotPermitted:
            return QStringLiteral("Não é permitido definir a propriedade.");
        case errors::MemberNotFound:
            return QStringLiteral("Nenhuma propriedade tem esse identificador.");
        case errors::TypeMismatch:
            return QStringLiteral("O valor não serve à propriedade.");
        default:
            // Any other number has an empty description.
            return QString();
    }
}

// --- Saved properties -------------------------------------------------------------------------

const std::vector<ZiredBreluxPrivate::SavedProperty>& ZiredBreluxPrivate::savedProperties() {
    using Z = ZiredBreluxPrivate;
    // An empty QString default, so text rows read and compare as text.
    const QVariant noText = QString();
    // Built once, on the first call. The row setters write the fields and parts directly, not
    // through the public setters, so a load announces nothing, does not look up a document and
    // does not touch TabelaAtual.
    static const std::vector<SavedProperty> table = {
        {"Enabled", true, true, [](Z& z) -> QVariant { return z.q->Enabled(); },
         [](Z& z, const QVariant& v) { z.q->QWidget::setEnabled(v.toBool()); }},
        {"FVisible", true, true, [](Z& z) -> QVariant { return z.q->FVisible(); },
         [](Z& z, const QVariant& v) { z.imgFiltro_->setVisible(v.toBool()); }},
        {"CVisible", true, true, [](Z& z) -> QVariant { return z.q->CVisible(); },
         [](Z& z, const QVariant& v) { z.imgChave_->setVisible(v.toBool()); }},
        {"Tabela", noText, noText, [](Z& z) -> QVariant { return z.tabela_; },
         [](Z& z, const QVariant& v) { z.tabela_ = v.toString(); }},
        {"eSQL", false, false, [](Z& z) -> QVariant { return z.eSQL_; },
         [](Z& z, const QVariant& v) { z.eSQL_ = v.toBool(); }},
        // Never the host's connection string (it may hold a password): always the empty text.
        {"Conex", std::nullopt, noText, [](Z&) -> QVariant { return QString(); },
         [](Z& z, const QVariant& v) {
             try {
                 z.q->Conexao()->setConnectionString(v.toString());
             } catch (const platform::db::Error&) {
                 // The host's connection is open: it keeps its own string.
             }
         }},
        {"Condicao", noText, noText, [](Z& z) -> QVariant { return z.condicao_; },
         [](Z& z, const QVariant& v) { z.condicao_ = v.toString(); }},
        {"Nome", noText, noText, [](Z& z) -> QVariant { return z.lblNome_->text(); },
         [](Z& z, const QVariant& v) { z.lblNome_->setText(v.toString()); }},
        {"Docto", noText, noText, [](Z& z) -> QVariant { return z.lblCNPJ_->text(); },
         [](Z& z, const QVariant& v) { z.lblCNPJ_->setText(v.toString()); }},
        {"ContReg", qint32(0), qint32(0), [](Z& z) -> QVariant { return z.contReg_; },
         [](Z& z, const QVariant& v) { z.contReg_ = v.toInt(); }},
        {"Caption", QString(defaultCaption), QString(defaultCaption),
         [](Z& z) -> QVariant { return z.fraResultado_->title(); },
         [](Z& z, const QVariant& v) { z.fraResultado_->setTitle(v.toString()); }},
        {"BackColor", QVariant(buttonFace), QVariant(buttonFace),
         [](Z& z) -> QVariant { return z.backColor_; },
         [](Z& z, const QVariant& v) {
             z.backColor_ = v.toUInt();
             // A loaded colour is painted at once, as in setBackColor.
             z.applyBackColor();
         }},
        {"SemCadastro", false, false, [](Z& z) -> QVariant { return z.semCadastro_; },
         [](Z& z, const QVariant& v) { z.semCadastro_ = v.toBool(); }},
        {"Aux_Nome", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.Nome; },
         [](Z&, const QVariant& v) { shared().DadosAux.Nome = v.toString(); }},
        {"Aux_CNPJ", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.CNPJ; },
         [](Z&, const QVariant& v) { shared().DadosAux.CNPJ = v.toString(); }},
        {"Aux_InsEst", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.InsEst; },
         [](Z&, const QVariant& v) { shared().DadosAux.InsEst = v.toString(); }},
        {"Aux_Ender", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.Ender; },
         [](Z&, const QVariant& v) { shared().DadosAux.Ender = v.toString(); }},
        {"Aux_Bairro", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.Bairro; },
         [](Z&, const QVariant& v) { shared().DadosAux.Bairro = v.toString(); }},
        {"Aux_Cep", qint32(0), qint32(0), [](Z&) -> QVariant { return shared().DadosAux.Cep; },
         [](Z&, const QVariant& v) { shared().DadosAux.Cep = v.toInt(); }},
        {"Aux_Cidade", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.Cidade; },
         [](Z&, const QVariant& v) { shared().DadosAux.Cidade = v.toString(); }},
        {"Aux_UF", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.UF; },
         [](Z&, const QVariant& v) { shared().DadosAux.UF = v.toString(); }},
        {"Aux_Fone", noText, noText, [](Z&) -> QVariant { return shared().DadosAux.Fone; },
         [](Z&, const QVariant& v) { shared().DadosAux.Fone = v.toString(); }},
        {"CarregaCombo", noText, noText, [](Z& z) -> QVariant { return z.carregaCombo_; },
         [](Z& z, const QVariant& v) { z.carregaCombo_ = v.toString(); }},
        {"FileAvi", noText, noText, [](Z& z) -> QVariant { return z.fileAvi_; },
         [](Z& z, const QVariant& v) { z.fileAvi_ = v.toString(); }},
        {"CodigoCartao", noText, noText, [](Z& z) -> QVariant { return z.codigoCartao_; },
         [](Z& z, const QVariant& v) { z.codigoCartao_ = v.toString(); }},
        {"URL", noText, noText, [](Z& z) -> QVariant { return z.url_; },
         [](Z& z, const QVariant& v) { z.url_ = v.toString(); }},
        {"Cartao", false, false, [](Z& z) -> QVariant { return z.cartao_; },
         [](Z& z, const QVariant& v) { z.cartao_ = v.toBool(); }},
        {"MostraCartao", false, false, [](Z& z) -> QVariant { return z.mostraCartao_; },
         [](Z& z, const QVariant& v) { z.mostraCartao_ = v.toBool(); }},
        // One more after the 28: a design saved without it reads as off.
        {"instantSearch", false, false, [](Z& z) -> QVariant { return z.instantSearch_; },
         [](Z& z, const QVariant& v) {
             z.instantSearch_ = v.toBool();
             // Like setInstantSearch, loading it off stops any search under way.
             if (!z.instantSearch_) z.stopInstant();
         }},
    };
    return table;
}

void ZiredBrelux::initProperties() {
    // A control newly placed in a design shows the design texts until they are edited.
    d->fraResultado_->setTitle(designCaption);
    d->lblNome_->setText(designNome);
    d->lblCNPJ_->setText(designDocto);
    d->tabela_.clear();
    d->condicao_.clear();
    d->fileAvi_.clear();
    d->codigoCartao_.clear();
    d->url_.clear();
    d->contReg_ = 0;
    d->eSQL_ = false;
    d->semCadastro_ = false;
    d->cartao_ = false;
    d->mostraCartao_ = false;
    // The Aux_ values are reset in the shared state, and so for whatever else reads
    // shared().DadosAux.
    shared().DadosAux = AuxData{};
}

void ZiredBrelux::readProperties(const PropertyBag& bag) {
    // A bag of the host's own may give any value back: one that does not fit reads as the default.
    for (const ZiredBreluxPrivate::SavedProperty& p : ZiredBreluxPrivate::savedProperties())
        p.set(*d, inTypeOf(bag.read(QLatin1String(p.key), p.readDefault), p.readDefault));
}

void ZiredBrelux::writeProperties(PropertyBag& bag) {
    // Each row's current value is written along with its default.
    for (const ZiredBreluxPrivate::SavedProperty& p : ZiredBreluxPrivate::savedProperties())
        bag.write(QLatin1String(p.key), p.get(*d), p.defaultValue);
}

// --- Focus, keys and clicks -------------------------------------------------------------------

bool ZiredBrelux::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->tdbChave_) {
        switch (event->type()) {
            case QEvent::FocusIn:
                d->tdbChave_GotFocus();
                break;
            case QEvent::FocusOut: {
                // The instant list closes on every focus loss, even one that does not count as
                // leaving the box.
                d->closeInstantList();
                // Another window coming up (a box, the results window) is no leaving of the box;
                // nor is the focus moving to the control's own mode list: the clerk is changing
                // the mode, and the search waits for Enter or for leaving to anything else. (The
                // focus widget is already the new one when the old one hears of it.)
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                    QApplication::focusWidget() != d->cmbModo_)
                    d->tdbChave_LostFocus();
                break;
            }
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                // Keys that instantKey handles, returning true, are consumed before Enter and the
                // apostrophe are looked at.
                if (d->instantKey(*key)) return true;
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    d->closeInstantList();
                    d->tdbChave_Enter();
                    return true;
                }
                // A typed apostrophe goes in as a backquote; pasted text is not filtered here.
                if (key->text() == QLatin1String("'")) {
                    d->tdbChave_->insert(QStringLiteral("`"));
                    return true;
                }
                break;
            }
            default:
                break;
        }
    } else if (watched == window() && watched != this) {
        // The list under the key box does not follow its window.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
            event->type() == QEvent::Hide)
            d->closeInstantList();
    } else if (watched == d->cmbModo_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the mode list moves the focus back to the key box; the FocusIn case above
            // handles it as any focus gain.
            d->tdbChave_->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Every other event goes on to its widget as usual.
    return QWidget::eventFilter(watched, event);
}

void ZiredBrelux::mousePressEvent(QMouseEvent* event) {
    // Only a left-button press arms the click.
    d->pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void ZiredBrelux::mouseReleaseEvent(QMouseEvent* event) {
    // A Click needs a left press and a left release inside the control: a press followed by a
    // release outside it emits nothing.
    const bool click = d->pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // pressed_ is cleared on every release, so a later release cannot complete an old press.
    d->pressed_ = false;
    if (click) emit Click();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace brelux
