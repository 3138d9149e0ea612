#pragma once
// The entries of the main window (its bar items and financial pictures) with the suite's module
// programs that they start, and the checking and starting of those program files.

#include "common/IconThemeName.h"
#include "launcher/core/AppContext.h"

#include <QString>
#include <QStringView>
#include <QStyle>

#include <array>

class QWidget;

namespace platform {
class ButtonBar;
}

namespace qv {

// Where an entry of the main window lies: an item of a button bar (the bar's element number from
// 0, group and item from 1), or an element of the financial panel (from 0).
struct EntryPoint {
    enum Kind { Bar, Panel } kind;
    int bar;      // Bar only
    int group;    // Bar only
    int item;     // Bar only
    int element;  // Panel only
};
constexpr EntryPoint barItem(int bar, int group, int item) {
    return {EntryPoint::Bar, bar, group, item, -1};
}
constexpr EntryPoint panelElement(int element) {
    return {EntryPoint::Panel, -1, 0, 0, element};
}

// What clicking an entry does.
enum class MenuAction {
    StartModule,    // starts the entry's module program
    ShowFinancial,  // shows the financial panel
    Support,        // opens the technical-support e-mail window
    SignIn,         // opens the sign-in dialog
    Quit,           // closes the main window
    UpdateConfig,   // opens the update configuration dialog
};

// One entry of the main window: a bar item, or a financial picture with its label, and the
// module program it starts, if any.
struct MenuEntry {
    EntryPoint at;
    QStringView group;                // the caption of the item's bar group (bar items)
    QStringView caption;              // the item's or the label's caption
    QStringView toolTip;              // the item's or the picture's tooltip
    QStringView key;                  // the bar item's picture key
    QStringView icon;                 // the picture's name in the icon theme
    QStyle::StandardPixmap fallback;  // the picture when the theme lacks it
    QStringView folder;               // a module's sibling folder of the launcher's folder
    QStringView programFile;          // a module's program file in that folder; empty: no module
    MenuAction action = MenuAction::StartModule;

    constexpr bool isModule() const { return !programFile.isEmpty(); }
};

// Every entry of the main window: both bars, group by group in the order of their items, then
// the financial panel.
inline constexpr std::array<MenuEntry, 17> kMenu{{
    {barItem(0, 1, 1), u"Módulos I", u"Cadastros", u"módulo de cadastros", u"lCadastros",
     u"x-office-address-book", QStyle::SP_FileDialogDetailedView, u"cadastros", u"qvcadastros.exe"},
    {barItem(0, 1, 2), u"Módulos I", u"Financeiro", u"módulos financeiros", u"lFinanceiro",
     u"taxes-finances", QStyle::SP_DriveCDIcon, u"", u"", MenuAction::ShowFinancial},
    {barItem(0, 1, 3), u"Módulos I", u"Estoque", u"módulo de estoque", u"lEstoque",
     u"package-x-generic", QStyle::SP_DirIcon, u"estoque", u"qvestoque.exe"},
    {barItem(0, 1, 4), u"Módulos I", u"Vendas", u"módulo de vendas", u"lVendas",
     u"view-financial-payment-mode", QStyle::SP_FileDialogListView, u"vendas", u"qvvendas.exe"},
    {barItem(0, 1, 5), u"Módulos I", u"Relatórios", u"relatórios", u"IRelatorios",
     u"document-print-preview", QStyle::SP_FileDialogContentsView, u"relatorios",
     u"qvrelatorios.exe"},
    {barItem(0, 2, 1), u"Módulos II", u"Pneus", u"Controle de Pneus", u"IPneus",
     u"applications-engineering", QStyle::SP_DialogNoButton, u"pneus", u"qvpneus.exe"},
    {barItem(0, 2, 2), u"Módulos II", u"Farmácia", u"Controle de Farmácia", u"lFarma",
     u"applications-science", QStyle::SP_DialogHelpButton, u"farma", u"qvfarma.exe"},
    {barItem(0, 2, 3), u"Módulos II", u"Apoio", u"Ferramentas de Apoio", u"IApoio",
     u"preferences-other", QStyle::SP_DialogResetButton, u"apoio", u"qvapoio.exe"},
    {barItem(0, 2, 4), u"Módulos II", u"Sngpc", u"Controle Sngpc", u"ISngpc", u"document-export",
     QStyle::SP_FileDialogInfoView, u"sngpc", u"qvsngpc.exe"},
    {barItem(1, 1, 1), u"Geral", u"Suporte Técnico", u"suporte técnico via e-mail", u"lEmail",
     u"help-browser", QStyle::SP_MessageBoxQuestion, u"", u"", MenuAction::Support},
    {barItem(1, 1, 2), u"Geral", u"Login", u"efetua o login no VARudaz", u"lLogin",
     u"preferences-desktop-user-password", QStyle::SP_DialogYesButton, u"", u"",
     MenuAction::SignIn},
    {barItem(1, 1, 3), u"Geral", u"Sair", u"encerra o VARudaz", u"lSair", u"application-exit",
     QStyle::SP_DialogCloseButton, u"", u"", MenuAction::Quit},
    {barItem(1, 1, 4), u"Geral", u"Configurar Dodev Azezev",
     u"gerar arquivos p/ atualização automática...", u"iUpdate", u"system-software-update",
     QStyle::SP_BrowserReload, u"", u"", MenuAction::UpdateConfig},
    {panelElement(0), u"", u"Contas a Pagar", u"módulo de contas a pagar", u"",
     u"view-expenses-categories", QStyle::SP_ArrowUp, u"contaspagar", u"qvpagar.exe"},
    {panelElement(1), u"", u"Contas a Receber", u"módulo de contas a receber", u"",
     u"view-income-categories", QStyle::SP_ArrowDown, u"contasreceber", u"qvreceber.exe"},
    {panelElement(2), u"", u"Bancário", u"módulo bancário", u"", u"view-bank",
     QStyle::SP_DirHomeIcon, u"bancos", u"qvbancos.exe"},
    {panelElement(3), u"", u"Caixa", u"módulo de caixa", u"", u"wallet-open",
     QStyle::SP_DialogSaveButton, u"caixa", u"qvcaixa.exe"},
}};

inline constexpr int kFinancialElements = 4;

// The icon theme of the main window's pictures, and their sizes.
using common::kIconTheme;
inline constexpr int kBarIconSize = 32;
inline constexpr int kPanelIconSize = 48;

namespace detail {
// QStringView's own comparison is not constexpr.
constexpr bool sameText(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
// The table's positions follow its order: within each bar, groups and items count up from 1 with
// no gap, and the panel's elements count up from 0.
constexpr bool positionsFollowOrder() {
    int group[2] = {0, 0}, item[2] = {0, 0}, element = 0;
    QStringView caption[2];
    for (const MenuEntry& entry : kMenu) {
        if (entry.at.kind == EntryPoint::Panel) {
            if (entry.at.element != element++) return false;
            continue;
        }
        const int bar = entry.at.bar;
        if (bar < 0 || bar > 1) return false;
        if (!sameText(entry.group, caption[bar])) {
            caption[bar] = entry.group;
            ++group[bar];
            item[bar] = 0;
        }
        if (entry.at.group != group[bar] || entry.at.item != ++item[bar]) return false;
    }
    return element == kFinancialElements;
}
// An entry starts a module exactly when it names a program file.
constexpr bool actionsFollowPrograms() {
    for (const MenuEntry& entry : kMenu)
        if ((entry.action == MenuAction::StartModule) != entry.isModule()) return false;
    return true;
}
}  // namespace detail
static_assert(detail::positionsFollowOrder());
static_assert(detail::actionsFollowPrograms());

// The bar item of this caption (exact comparison); none for other captions.
const MenuEntry* barEntryByCaption(const QString& caption);
// The module started by a bar item of this caption (exact comparison); none for other captions.
const MenuEntry* moduleByCaption(const QString& caption);
// The entry of financial panel element `element` (0 to 3).
const MenuEntry& moduleOfPanel(int element);

// launcher's folder + "/../" + folder + "/" + program file; the ".." stays as written.
QString programPath(const AppContext& ctx, const MenuEntry& module);
// A program file counts when its path names a regular file (a folder or nothing does not).
bool programFileExists(const QString& path);

// Removes from `bar` the items of the modules whose program file is missing, from the highest
// position down, and enables each financial picture (then its label) by whether its program file
// exists. `pictures` and `labels` hold the panel's elements 0 to 3.
void VerificaModulos(const AppContext& ctx, platform::ButtonBar& bar,
                     const std::array<QWidget*, kFinancialElements>& pictures,
                     const std::array<QWidget*, kFinancialElements>& labels);

// Minimises `window` and starts the module's program detached; when it cannot be started, shows
// the box "O módulo não pôde ser encontrado! Contate o suporte!" (the window stays minimised).
void IniciaModulo(AppContext& ctx, QWidget& window, const MenuEntry& module);

// The text of the box shown when a module cannot be started or an action fails.
inline constexpr QStringView kModuleNotFound =
    u"O módulo não pôde ser encontrado! Contate o suporte!";

}  // namespace qv
