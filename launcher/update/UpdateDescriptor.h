#pragma once
// The update descriptors: one small file "ATUALIZA.DAT" per program folder, read by the updater
// program. Five lines, each ended by CR LF, in Windows-1252: program name, executable name, the
// program's folder (ending in a separator), the repository folder on the server and the updater's
// own path. The launcher writes one for itself and one for each module installed below its folder.

#include <QString>

#include <array>
#include <vector>

namespace qv {

inline constexpr char kDescriptorFileName[] = "ATUALIZA.DAT";

// One row of the program table. Row 0 is the launcher itself: no folder and no program file to
// look for; the other rows name a folder inside the launcher's folder and the program file in it.
struct DescriptorRow {
    const char* folder;       // folder below the launcher's folder; empty for the launcher
    const char* programFile;  // program file looked for in that folder; empty for the launcher
    const char* name;         // line 1
    const char* executable;   // line 2
};

inline constexpr std::array<DescriptorRow, 13> kDescriptorRows{{
    {"", "", "QV-K7", "QV-K7.EXE"},
    {"Apoio", "QVApoio.exe", "QVAPOIO", "QVAPOIO.EXE"},
    {"Farma", "QVFarma.exe", "QVFARMA", "QVFARMA.EXE"},
    {"Pneus", "QVPneus.exe", "QVPNEUS", "QVPNEUS.EXE"},
    {"Relatorios", "QVRelatorios.exe", "QVRELATORIOS", "QVRELATORIOS.EXE"},
    {"Vendas", "QVVendas.exe", "QVVENDAS", "QVVENDAS.EXE"},
    {"Estoque", "QVEstoque.exe", "QVESTOQUE", "QVESTOQUE.EXE"},
    {"Cadastros", "QVCadastros.exe", "QVCADASTROS", "QVCADASTROS.EXE"},
    {"ContasPagar", "QVPagar.exe", "QVPAGAR", "QVPAGAR.EXE"},
    {"ContasReceber", "QVReceber.exe", "QVRECEBER", "QVRECEBER.EXE"},
    {"Bancos", "QVBancos.exe", "QVBANCOS", "QVBANCOS.EXE"},
    {"Caixa", "QVCaixa.exe", "QVCAIXA", "QVCAIXA.EXE"},
    {"Sngpc", "QVSngpc.exe", "QVSNGPC", "QVSNGPC.EXE"},
}};

// A descriptor to write: lines 1 to 3, the folder being where the file goes.
struct DescriptorEntry {
    QString name;
    QString executable;
    QString folder;  // ends in a separator

    bool operator==(const DescriptorEntry&) const = default;
};

// The name of the row's folder as it is on disk, when that folder holds the row's program as a
// normal file (not hidden, not a folder). Folder and file names are matched without regard to
// letter case; when several folders match, one spelled exactly as the table spells it wins, then
// the first in code-point order. Empty when the program is not installed.
QString findInstalledFolder(const QString& launcherFolder, const DescriptorRow& row);

// The descriptors to write, in table order: the launcher's own, then each module whose program is
// installed below the launcher's folder (given without a trailing separator).
std::vector<DescriptorEntry> descriptorSet(const QString& launcherFolder);

// The descriptor's path in a folder: a separator is added only when the folder lacks one.
QString descriptorPath(const QString& folder);

// Writes one descriptor into the folder with the five texts as lines 1 to 5. An older file is
// replaced whole (platform/profile/WholeFile.h): a reader never sees a half-written file and a
// killed write leaves no other file in the folder. On failure returns false, leaves any older file
// as it was and, when reason is given, puts the system's reason there.
bool GeraArquivo(const QString& program, const QString& executable, const QString& folder,
                 const QString& repository, const QString& updater, QString* reason = nullptr);

}  // namespace qv
