#pragma once
// The suite's module programs that the launcher knows, where their entry points lie in the main
// window, and the checking and starting of their program files.

#include "launcher/core/AppContext.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class QWidget;

namespace platform {
class ButtonBar;
}

namespace qv {

// Where a module is started from: an item of the first button bar (group and item from 1), or an
// element of the financial panel (from 0).
struct EntryPoint {
    enum Kind { Bar, Panel } kind;
    int group;    // Bar only
    int item;     // Bar only
    int element;  // Panel only
};
constexpr EntryPoint barItem(int group, int item) {
    return {EntryPoint::Bar, group, item, -1};
}
constexpr EntryPoint panelElement(int element) {
    return {EntryPoint::Panel, 0, 0, element};
}

struct Modulo {
    QStringView caption;      // the entry point's caption
    QStringView folder;       // sibling folder of the launcher's folder
    QStringView programFile;  // the program file in that folder
    EntryPoint entry;
};

inline constexpr std::array<Modulo, 12> kCatalogo{{
    {u"Cadastros", u"cadastros", u"qvcadastros.exe", barItem(1, 1)},
    {u"Estoque", u"estoque", u"qvestoque.exe", barItem(1, 3)},
    {u"Vendas", u"vendas", u"qvvendas.exe", barItem(1, 4)},
    {u"Relatórios", u"relatorios", u"qvrelatorios.exe", barItem(1, 5)},
    {u"Pneus", u"pneus", u"qvpneus.exe", barItem(2, 1)},
    {u"Farmácia", u"farma", u"qvfarma.exe", barItem(2, 2)},
    {u"Apoio", u"apoio", u"qvapoio.exe", barItem(2, 3)},
    {u"Sngpc", u"sngpc", u"qvsngpc.exe", barItem(2, 4)},
    {u"Contas a Pagar", u"contaspagar", u"qvpagar.exe", panelElement(0)},
    {u"Contas a Receber", u"contasreceber", u"qvreceber.exe", panelElement(1)},
    {u"Bancário", u"bancos", u"qvbancos.exe", panelElement(2)},
    {u"Caixa", u"caixa", u"qvcaixa.exe", panelElement(3)},
}};

inline constexpr int kFinancialElements = 4;

// The module started by a bar item of this caption (exact comparison); none for other captions.
const Modulo* moduleByCaption(const QString& caption);
// The module of financial panel element `element` (0 to 3).
const Modulo& moduleOfPanel(int element);

// launcher's folder + "/../" + folder + "/" + program file; the ".." stays as written.
QString programPath(const AppContext& ctx, const Modulo& module);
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
void IniciaModulo(AppContext& ctx, QWidget& window, const Modulo& module);

// The text of the box shown when a module cannot be started or an action fails.
inline constexpr QStringView kModuloNaoEncontrado =
    u"O módulo não pôde ser encontrado! Contate o suporte!";

}  // namespace qv
