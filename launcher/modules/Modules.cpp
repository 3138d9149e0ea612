#include "launcher/modules/Modules.h"

#include "platform/widgets/ButtonBar.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace qv {

const Modulo* moduleByCaption(const QString& caption) {
    for (const Modulo& module : kCatalogo) {
        if (module.entry.kind == EntryPoint::Bar && caption == module.caption) return &module;
    }
    return nullptr;
}

const Modulo& moduleOfPanel(int element) {
    const auto found = std::find_if(kCatalogo.begin(), kCatalogo.end(), [element](const Modulo& m) {
        return m.entry.kind == EntryPoint::Panel && m.entry.element == element;
    });
    Q_ASSERT(found != kCatalogo.end());
    return *found;
}

QString programPath(const AppContext& ctx, const Modulo& module) {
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
    std::vector<const Modulo*> barModules;
    for (const Modulo& module : kCatalogo)
        if (module.entry.kind == EntryPoint::Bar) barModules.push_back(&module);
    std::sort(barModules.begin(), barModules.end(), [](const Modulo* a, const Modulo* b) {
        return std::pair(a->entry.group, a->entry.item) > std::pair(b->entry.group, b->entry.item);
    });
    for (const Modulo* module : barModules) {
        if (!programFileExists(programPath(ctx, *module)))
            bar.removeItem(module->entry.group, module->entry.item);
    }

    for (int element = 0; element < kFinancialElements; ++element) {
        const bool present = programFileExists(programPath(ctx, moduleOfPanel(element)));
        pictures[size_t(element)]->setEnabled(present);
        labels[size_t(element)]->setEnabled(present);
    }
}

void IniciaModulo(AppContext& ctx, QWidget& window, const Modulo& module) {
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    if (!ctx.processes.start(programPath(ctx, module)))
        ctx.ui.message(kModuloNaoEncontrado.toString());
}

}  // namespace qv
