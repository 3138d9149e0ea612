/*
 * Looks up kMenu entries by bar caption or panel element and builds each module's program path
 * beside the launcher's folder. At load it removes bar items whose program file is missing and
 * enables the financial pictures and labels by the same test. It starts a module by minimising the
 * window first.
 */
#include "launcher/modules/Modules.h"

#include "platform/buttonbar/ButtonBar.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace qv {

const MenuEntry* barEntryByCaption(const QString& caption) {
    // Linear scan in table order; panel entries are skipped even when their caption matches, and
    // the first matching bar entry wins.
    for (const MenuEntry& entry : kMenu) {
        if (entry.at.kind == EntryPoint::Bar && caption == entry.caption) return &entry;
    }
    return nullptr;
}

const MenuEntry* moduleByCaption(const QString& caption) {
    const MenuEntry* entry = barEntryByCaption(caption);
    // A bar entry without a program file, such as "Financeiro" or "Sair", gives null here although
    // barEntryByCaption finds it.
    return entry && entry->isModule() ? entry : nullptr;
}

const MenuEntry& moduleOfPanel(int element) {
    const auto found = std::find_if(kMenu.begin(), kMenu.end(), [element](const MenuEntry& e) {
        return e.at.kind == EntryPoint::Panel && e.at.element == element;
    });
    // Precondition: `element` is 0 to kFinancialElements - 1; positionsFollowOrder guarantees
    // exactly one panel entry for each of these.
    Q_ASSERT(found != kMenu.end());
    return *found;
}

QString programPath(const AppContext& ctx, const MenuEntry& module) {
    // Example: programFolder "/app/bin" with folder "estoque" and file "qvestoque.exe" gives
    // "/app/bin/../estoque/qvestoque.exe".
    return ctx.programFolder + QStringLiteral("/../") + module.folder.toString() + QChar('/') +
           module.programFile.toString();
}

bool programFileExists(const QString& path) {
    // Follows a link to the file it names.
    return QFileInfo(path).isFile();
}

void VerificaModulos(const AppContext& ctx, platform::ButtonBar& bar,
                     const std::array<QWidget*, kFinancialElements>& pictures,
                     const std::array<QWidget*, kFinancialElements>& labels) {
    // Highest group, then highest item first: a removal never moves an item still to be tested.
    std::vector<const MenuEntry*> barModules;
    for (const MenuEntry& entry : kMenu)
        if (entry.isModule() && entry.at.kind == EntryPoint::Bar && entry.at.bar == bar.element())
            barModules.push_back(&entry);
    // Descending (group, item): for bar 0 the order is (2,4) (2,3) (2,2) (2,1) (1,5) (1,4) (1,3)
    // (1,1); (1,2) is absent because it has no program file.
    std::sort(barModules.begin(), barModules.end(), [](const MenuEntry* a, const MenuEntry* b) {
        return std::pair(a->at.group, a->at.item) > std::pair(b->at.group, b->at.item);
    });
    for (const MenuEntry* module : barModules) {
        if (!programFileExists(programPath(ctx, *module)))
            bar.removeItem(module->at.group, module->at.item);
    }

    // The panel is tested on its own, whatever the bar removal did, and a picture and its label
    // always share one state.
    for (int element = 0; element < kFinancialElements; ++element) {
        const bool present = programFileExists(programPath(ctx, moduleOfPanel(element)));
        pictures[size_t(element)]->setEnabled(present);
        labels[size_t(element)]->setEnabled(present);
    }
}

void IniciaModulo(AppContext& ctx, QWidget& window, const MenuEntry& module) {
    // OR keeps the other state bits, so a maximised window comes back maximised; minimising
    // happens before the start attempt.
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    if (!ctx.processes.start(programPath(ctx, module))) ctx.ui.message(kModuleNotFound.toString());
}

}  // namespace qv
