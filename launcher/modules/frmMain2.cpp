/*
 * Builds the main window: a button bar on each side filled from kMenu, and the financial panel
 * with the about label in the middle. Form_Load must follow construction; it refuses a second
 * instance, picks the configuration file, hides the panel and prunes missing modules. Bar and
 * panel clicks go to IniciaModulo or a dialog opener, and any exception becomes the
 * kModuleNotFound box. The running marker is written once, after the first paint or before the
 * first click. The published state is cleared once on close or destruction, guarded by loaded_ and
 * unloaded_.
 */
#include "launcher/modules/frmMain2.h"

#include "launcher/core/Keys.h"
#include "launcher/core/Published.h"
#include "launcher/core/Startup.h"
#include "launcher/core/Text.h"
#include "platform/buttonbar/ButtonBar.h"
#include "platform/buttonbar/ClickableLabel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

frmMain2::frmMain2(AppContext& ctx, DialogOpeners openers, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), openers_(std::move(openers)), icons_(kIconTheme.toString()) {
    setObjectName(QStringLiteral("frmMain2"));
    setWindowTitle(QStringLiteral("QV-K7 - Principal"));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    // buildBars creates the bars under the window; they are then moved under `central`, which the
    // row layout lays out.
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

// The flags make Form_Unload run at most once, and never when Form_Load refused to load.
frmMain2::~frmMain2() {
    // The end of the program closes the window too.
    if (loaded_ && !unloaded_) Form_Unload();
}

void frmMain2::buildBars() {
    for (int index = 0; index < 2; ++index) {
        // The index passed here is the bar's element number that kMenu's at.bar and
        // VerificaModulos' bar.element() compare against.
        jbbBotoes[size_t(index)] = new platform::ButtonBar(index, this);
        jbbBotoes[size_t(index)]->setObjectName(QStringLiteral("jbbBotoes_%1").arg(index));
        jbbBotoes[size_t(index)]->setFixedWidth(170);
        // Both bars share one slot; the action is chosen by caption alone.
        connect(jbbBotoes[size_t(index)], &platform::ButtonBar::itemClicked, this,
                &frmMain2::jbbBotoes_ItemClick);
    }
    for (const MenuEntry& entry : kMenu) {
        if (entry.at.kind != EntryPoint::Bar) continue;
        platform::ButtonBar& bar = *jbbBotoes[size_t(entry.at.bar)];
        // Groups are added as first met; since positionsFollowOrder makes groups count up from 1,
        // the first "Módulos II" item (group 2) adds the group when groupCount is 1.
        if (bar.groupCount() < entry.at.group) bar.addGroup(entry.group.toString());
        bar.addItem(entry.at.group, entry.caption.toString(), entry.toolTip.toString(),
                    entry.key.toString(),
                    icons_.icon(entry.icon.toString(), kBarIconSize, entry.fallback));
    }
}

void frmMain2::buildFinancialPanel(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(12);
    for (int i = 0; i < kFinancialElements; ++i) {
        const MenuEntry& entry = moduleOfPanel(i);
        auto* picture = new platform::ClickableLabel(panel);
        picture->setObjectName(QStringLiteral("imgFinanc_%1").arg(i));
        // The picture itself comes with the first showing.
        picture->setMinimumSize(kPanelIconSize, kPanelIconSize);
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(entry.toolTip.toString());
        picture->setCursor(Qt::PointingHandCursor);
        auto* label = new platform::ClickableLabel(entry.caption.toString(), panel);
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
        // Element i sits at row (i/2)*2 with its label on the next row, in column i%2; i = 3 gives
        // picture row 2, label row 3, column 1, so the four form a 2×2 grid.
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
    // Returning false makes main end before show; loaded_ stays false, so closing never clears the
    // published state here.
    if (!soleInstance) {
        ctx_.ui.message(QStringLiteral("Atenção, esta aplicação já está em uso, observe a barra de "
                                       "aplicações."),
                        platform::BoxIcon::Stop, platform::BoxButtons::Ok,
                        QStringLiteral("VARudaz"));
        close();
        return false;
    }
    loaded_ = true;
    computerName_ = CortaNulo(NomeComputador());
    ctx_.strArquivoINI = chooseConfigFile(ctx_.programFolder, computerName_);
    // The running marker is written once the window has been painted (see event()).
    lblAbout[0]->setText(versionCaption(ctx_.version));
    // Hidden first; the pixmaps are not loaded until the panel is shown.
    MostraFinanceiro(false);
    // Only bar 0 is checked, since bar 1 holds no module entries.
    VerificaModulos(ctx_, *jbbBotoes[0], {imgFinanc[0], imgFinanc[1], imgFinanc[2], imgFinanc[3]},
                    {lblFinanc[0], lblFinanc[1], lblFinanc[2], lblFinanc[3]});
    return true;
}

void frmMain2::MostraFinanceiro(bool visible) {
    // picturesLoaded_ makes the icon lookup happen only at the first showing.
    if (visible && !picturesLoaded_) {
        picturesLoaded_ = true;
        for (int i = 0; i < kFinancialElements; ++i) {
            const MenuEntry& entry = moduleOfPanel(i);
            imgFinanc[size_t(i)]->setPixmap(
                icons_.icon(entry.icon.toString(), kPanelIconSize, entry.fallback)
                    .pixmap(kPanelIconSize, kPanelIconSize));
        }
    }
    for (int i = 0; i < kFinancialElements; ++i) {
        lblFinanc[size_t(i)]->setVisible(visible);
        imgFinanc[size_t(i)]->setVisible(visible);
    }
}

bool frmMain2::event(QEvent* event) {
    // The base handles the event first, so the queued call runs after painting; repeated paints
    // may queue several calls, and runningMarked_ turns the extra ones into no-ops.
    const bool handled = QMainWindow::event(event);
    // The marker's durable write would hold the first picture back; it comes right after it.
    if (event->type() == QEvent::Paint && !runningMarked_)
        QMetaObject::invokeMethod(this, &frmMain2::markRunningOnce, Qt::QueuedConnection);
    return handled;
}

void frmMain2::markRunningOnce() {
    // No marker after a refused load or after unloading, which would leave it written after
    // clearPublished.
    if (!loaded_ || unloaded_ || runningMarked_) return;
    runningMarked_ = true;
    markRunning(ctx_);
}

void frmMain2::jbbBotoes_ItemClick(int /*index*/, const QString& caption) {
    // No module starts before the marker is written, however the events were ordered.
    markRunningOnce();
    try {
        // The entry of that caption in the menu table; any other caption only hides the panel.
        const MenuEntry* entry = barEntryByCaption(caption);
        // Any click other than "Financeiro" hides the panel; clicking "Estoque" hides it and then
        // starts the module.
        MostraFinanceiro(entry && entry->action == MenuAction::ShowFinancial);
        if (!entry) return;
        switch (entry->action) {
            case MenuAction::StartModule:
                IniciaModulo(ctx_, *this, *entry);
                break;
            case MenuAction::ShowFinancial:
                break;
            case MenuAction::Support:
                openers_.support(this);
                break;
            case MenuAction::SignIn:
                Login();
                break;
            case MenuAction::Quit:
                close();
                break;
            case MenuAction::UpdateConfig:
                openers_.updateConfig(this);
                break;
        }
    } catch (...) {
        ctx_.ui.message(kModuleNotFound.toString());
    }
}

void frmMain2::Login() {
    // blnLogado is reset so that only a sign-in during this dialog counts.
    setWindowState(windowState() | Qt::WindowMinimized);
    ctx_.blnLogado = false;
    openers_.login(this);
    if (ctx_.blnLogado) {
        const QString userName =
            ctx_.settings.value(published::Application, published::Section, published::usuario);
        ctx_.ui.message(QStringLiteral("Usuário ") + userName.toUpper() +
                            QStringLiteral(" logado com sucesso!"),
                        platform::BoxIcon::Information, platform::BoxButtons::Ok,
                        QStringLiteral("VARudaz"));
    }
    // Always restores the normal state, even if the window was maximised before.
    setWindowState(Qt::WindowNoState);
    if (isVisible()) activateWindow();
}

void frmMain2::financialClick(int index) {
    markRunningOnce();
    try {
        IniciaModulo(ctx_, *this, moduleOfPanel(index));
    } catch (...) {
        ctx_.ui.message(kModuleNotFound.toString());
    }
}

void frmMain2::imgFinanc_Click(int index) {
    financialClick(index);
}

void frmMain2::lblFinanc_Click(int index) {
    financialClick(index);
}

void frmMain2::lblFinanc_MouseDown(int index) {
    // The palette's lighter highlight becomes visible only while pressed.
    lblFinanc[size_t(index)]->setAutoFillBackground(true);
}

void frmMain2::lblFinanc_MouseUp(int index) {
    lblFinanc[size_t(index)]->setAutoFillBackground(false);
}

void frmMain2::closeEvent(QCloseEvent* event) {
    if (loaded_ && !unloaded_) Form_Unload();
    // Close is never refused.
    event->accept();
}

void frmMain2::Form_Unload() {
    // Set before clearing so that a later markRunningOnce does nothing.
    unloaded_ = true;
    clearPublished(ctx_);
}

}  // namespace qv
