#include "launcher/modules/frmMain2.h"

#include "launcher/core/Keys.h"
#include "launcher/core/Published.h"
#include "launcher/core/Startup.h"
#include "launcher/core/Text.h"
#include "platform/widgets/ButtonBar.h"
#include "platform/widgets/ClickableLabel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

struct BarItem {
    int bar;
    QStringView group;
    QStringView caption;
    QStringView toolTip;
    QStringView key;
};

// Both bars, group by group, in the order of their items.
constexpr std::array<BarItem, 13> kBarItems{{
    {0, u"Módulos I", u"Cadastros", u"módulo de cadastros", u"lCadastros"},
    {0, u"Módulos I", u"Financeiro", u"módulos financeiros", u"lFinanceiro"},
    {0, u"Módulos I", u"Estoque", u"módulo de estoque", u"lEstoque"},
    {0, u"Módulos I", u"Vendas", u"módulo de vendas", u"lVendas"},
    {0, u"Módulos I", u"Relatórios", u"relatórios", u"IRelatorios"},
    {0, u"Módulos II", u"Pneus", u"Controle de Pneus", u"IPneus"},
    {0, u"Módulos II", u"Farmácia", u"Controle de Farmácia", u"lFarma"},
    {0, u"Módulos II", u"Apoio", u"Ferramentas de Apoio", u"IApoio"},
    {0, u"Módulos II", u"Sngpc", u"Controle Sngpc", u"ISngpc"},
    {1, u"Geral", u"Suporte Técnico", u"suporte técnico via e-mail", u"lEmail"},
    {1, u"Geral", u"Login", u"efetua o login no VARudaz", u"lLogin"},
    {1, u"Geral", u"Sair", u"encerra o VARudaz", u"lSair"},
    {1, u"Geral", u"Configurar Dodev Azezev", u"gerar arquivos p/ atualização automática...",
     u"iUpdate"},
}};

// The pictures: an icon of the desktop theme, or a standard icon when the theme has none.
struct Picture {
    QStringView key;
    const char* themeName;
    QStyle::StandardPixmap fallback;
};
constexpr std::array<Picture, 13> kPictures{{
    {u"lCadastros", "x-office-address-book", QStyle::SP_FileDialogDetailedView},
    {u"lFinanceiro", "accessories-calculator", QStyle::SP_DriveCDIcon},
    {u"lEstoque", "package-x-generic", QStyle::SP_DirIcon},
    {u"lVendas", "x-office-spreadsheet", QStyle::SP_FileDialogListView},
    {u"IRelatorios", "x-office-document", QStyle::SP_FileDialogContentsView},
    {u"IPneus", "applications-engineering", QStyle::SP_DialogNoButton},
    {u"lFarma", "applications-science", QStyle::SP_DialogHelpButton},
    {u"IApoio", "applications-utilities", QStyle::SP_DialogResetButton},
    {u"ISngpc", "document-properties", QStyle::SP_FileDialogInfoView},
    {u"lEmail", "mail-message-new", QStyle::SP_MessageBoxQuestion},
    {u"lLogin", "dialog-password", QStyle::SP_DialogYesButton},
    {u"lSair", "application-exit", QStyle::SP_DialogCloseButton},
    {u"iUpdate", "system-software-update", QStyle::SP_BrowserReload},
}};

QIcon pictureOf(QStringView key) {
    for (const Picture& picture : kPictures) {
        if (picture.key == key)
            return platform::themeIcon(QString::fromLatin1(picture.themeName), picture.fallback);
    }
    return {};
}

struct FinancialPicture {
    QStringView toolTip;
    const char* themeName;
    QStyle::StandardPixmap fallback;
};
constexpr std::array<FinancialPicture, kFinancialElements> kFinancialPictures{{
    {u"módulo de contas a pagar", "go-up", QStyle::SP_ArrowUp},
    {u"módulo de contas a receber", "go-down", QStyle::SP_ArrowDown},
    {u"módulo bancário", "emblem-documents", QStyle::SP_DirHomeIcon},
    {u"módulo de caixa", "accessories-calculator", QStyle::SP_DialogSaveButton},
}};

}  // namespace

frmMain2::frmMain2(AppContext& ctx, DialogOpeners openers, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), openers_(std::move(openers)) {
    setObjectName(QStringLiteral("frmMain2"));
    setWindowTitle(QStringLiteral("QV-K7 - Principal"));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    buildBars();
    jbbBotoes[0]->setParent(central);
    jbbBotoes[1]->setParent(central);

    auto* middle = new QWidget(central);
    auto* column = new QVBoxLayout(middle);
    auto* panel = new QWidget(middle);
    buildFinancialPanel(panel);
    column->addWidget(panel);
    column->addStretch(1);
    lblAbout[0] = new QLabel(middle);
    lblAbout[0]->setObjectName(QStringLiteral("lblAbout_0"));
    lblAbout[0]->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(lblAbout[0]);

    row->addWidget(jbbBotoes[0]);
    row->addWidget(middle, 1);
    row->addWidget(jbbBotoes[1]);
    setCentralWidget(central);
    resize(660, 600);
}

frmMain2::~frmMain2() {
    // The end of the program closes the window too.
    if (loaded_ && !unloaded_) Form_Unload();
}

void frmMain2::buildBars() {
    for (int index = 0; index < 2; ++index) {
        jbbBotoes[size_t(index)] = new platform::ButtonBar(index, this);
        jbbBotoes[size_t(index)]->setObjectName(QStringLiteral("jbbBotoes_%1").arg(index));
        jbbBotoes[size_t(index)]->setFixedWidth(170);
        connect(jbbBotoes[size_t(index)], &platform::ButtonBar::itemClicked, this,
                &frmMain2::jbbBotoes_ItemClick);
    }
    QStringView lastGroup[2];
    int group[2] = {0, 0};
    for (const BarItem& item : kBarItems) {
        platform::ButtonBar& bar = *jbbBotoes[size_t(item.bar)];
        if (item.group != lastGroup[item.bar]) {
            group[item.bar] = bar.addGroup(item.group.toString());
            lastGroup[item.bar] = item.group;
        }
        bar.addItem(group[item.bar], item.caption.toString(), item.toolTip.toString(),
                    item.key.toString(), pictureOf(item.key));
    }
}

void frmMain2::buildFinancialPanel(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(12);
    for (int i = 0; i < kFinancialElements; ++i) {
        const FinancialPicture& look = kFinancialPictures[size_t(i)];
        auto* picture = new platform::ClickableLabel(panel);
        picture->setObjectName(QStringLiteral("imgFinanc_%1").arg(i));
        picture->setMinimumSize(48, 48);  // the picture itself comes with the first showing
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(look.toolTip.toString());
        picture->setCursor(Qt::PointingHandCursor);
        auto* label = new platform::ClickableLabel(moduleOfPanel(i).caption.toString(), panel);
        label->setObjectName(QStringLiteral("lblFinanc_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setMargin(2);
        // Transparent at rest; the pressed label shows this colour.
        label->setAutoFillBackground(false);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight).lighter(170));
        label->setPalette(palette);
        imgFinanc[size_t(i)] = picture;
        lblFinanc[size_t(i)] = label;
        grid->addWidget(picture, (i / 2) * 2, i % 2);
        grid->addWidget(label, (i / 2) * 2 + 1, i % 2);

        connect(picture, &platform::ClickableLabel::clicked, this,
                [this, i] { imgFinanc_Click(i); });
        connect(label, &platform::ClickableLabel::clicked, this, [this, i] { lblFinanc_Click(i); });
        connect(label, &platform::ClickableLabel::pressed, this,
                [this, i] { lblFinanc_MouseDown(i); });
        connect(label, &platform::ClickableLabel::released, this,
                [this, i] { lblFinanc_MouseUp(i); });
    }
}

bool frmMain2::Form_Load(bool soleInstance) {
    if (!soleInstance) {
        ctx_.ui.message(QStringLiteral("Atenção, esta aplicação já está em uso, observe a barra de "
                                       "aplicações."),
                        platform::BoxIcon::Stop, platform::BoxButtons::Ok,
                        QStringLiteral("VARudaz"));
        close();
        return false;
    }
    loaded_ = true;
    nomeComputador_ = CortaNulo(NomeComputador());
    ctx_.strArquivoINI = chooseConfigFile(ctx_.programFolder, nomeComputador_);
    markRunning(ctx_);
    lblAbout[0]->setText(versionCaption(ctx_.version));
    MostraFinanceiro(false);
    VerificaModulos(ctx_, *jbbBotoes[0], {imgFinanc[0], imgFinanc[1], imgFinanc[2], imgFinanc[3]},
                    {lblFinanc[0], lblFinanc[1], lblFinanc[2], lblFinanc[3]});
    return true;
}

void frmMain2::MostraFinanceiro(bool visible) {
    if (visible && !picturesLoaded_) {
        picturesLoaded_ = true;
        for (int i = 0; i < kFinancialElements; ++i) {
            const FinancialPicture& look = kFinancialPictures[size_t(i)];
            imgFinanc[size_t(i)]->setPixmap(
                platform::themeIcon(QString::fromLatin1(look.themeName), look.fallback)
                    .pixmap(48, 48));
        }
    }
    for (int i = 0; i < kFinancialElements; ++i) {
        lblFinanc[size_t(i)]->setVisible(visible);
        imgFinanc[size_t(i)]->setVisible(visible);
    }
}

void frmMain2::jbbBotoes_ItemClick(int /*index*/, const QString& caption) {
    try {
        MostraFinanceiro(caption == u"Financeiro");
        if (const Modulo* module = moduleByCaption(caption)) {
            IniciaModulo(ctx_, *this, *module);
        } else if (caption == u"Suporte Técnico") {
            openers_.support(this);
        } else if (caption == u"Login") {
            Login();
        } else if (caption == u"Sair") {
            close();
        } else if (caption == u"Configurar Dodev Azezev") {
            openers_.updateConfig(this);
        }
    } catch (...) {
        ctx_.ui.message(kModuloNaoEncontrado.toString());
    }
}

void frmMain2::Login() {
    setWindowState(windowState() | Qt::WindowMinimized);
    ctx_.blnLogado = false;
    openers_.login(this);
    if (ctx_.blnLogado) {
        const QString usuario =
            ctx_.settings.value(published::Application, published::Section, published::usuario);
        ctx_.ui.message(
            QStringLiteral("Usuário ") + usuario.toUpper() + QStringLiteral(" logado com sucesso!"),
            platform::BoxIcon::Information, platform::BoxButtons::Ok, QStringLiteral("VARudaz"));
    }
    setWindowState(Qt::WindowNoState);
    if (isVisible()) activateWindow();
}

void frmMain2::financialClick(int index) {
    try {
        IniciaModulo(ctx_, *this, moduleOfPanel(index));
    } catch (...) {
        ctx_.ui.message(kModuloNaoEncontrado.toString());
    }
}

void frmMain2::imgFinanc_Click(int index) {
    financialClick(index);
}

void frmMain2::lblFinanc_Click(int index) {
    financialClick(index);
}

void frmMain2::lblFinanc_MouseDown(int index) {
    lblFinanc[size_t(index)]->setAutoFillBackground(true);
}

void frmMain2::lblFinanc_MouseUp(int index) {
    lblFinanc[size_t(index)]->setAutoFillBackground(false);
}

void frmMain2::closeEvent(QCloseEvent* event) {
    if (loaded_ && !unloaded_) Form_Unload();
    event->accept();
}

void frmMain2::Form_Unload() {
    unloaded_ = true;
    clearPublished(ctx_);
}

}  // namespace qv
