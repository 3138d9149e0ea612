/*
 * Finds which module programs are installed below the launcher's folder by matching names without
 * regard to letter case, turns the table rows into descriptor entries and writes each descriptor
 * as five Windows-1252 lines by whole-file replacement. descriptorSet calls findInstalledFolder
 * for each module row, and GeraArquivo uses descriptorPath to put the file in the entry's folder.
 */
#include "launcher/update/UpdateDescriptor.h"

#include "platform/profile/WholeFile.h"
#include "platform/profile/Windows1252.h"

#include <QDir>

#include <algorithm>

namespace qv {

namespace {

bool sameName(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Entries of a folder, the exact spelling first, then in code-point order.
QStringList candidates(const QDir& dir, QDir::Filters filters, const char* wanted) {
    // Unsorted, because the sort below sets the order.
    QStringList names = dir.entryList(filters, QDir::Unsorted);
    names.removeIf([&](const QString& name) { return !sameName(name, wanted); });
    // For wanted "Farma" with entries "farma", "FARMA" and "Farma" the order is "Farma", "FARMA",
    // "farma": exact spelling first, then 'F' (0x46) sorts before 'f' (0x66).
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const bool aExact = a == QLatin1String(wanted), bExact = b == QLatin1String(wanted);
        if (aExact != bExact) return aExact;
        return a < b;
    });
    return names;
}

}  // namespace

QString findInstalledFolder(const QString& launcherFolder, const DescriptorRow& row) {
    const QDir launcher(launcherFolder);
    for (const QString& folder :
         candidates(launcher, QDir::Dirs | QDir::NoDotAndDotDot, row.folder)) {
        // QDir::Files without QDir::Hidden or QDir::System: normal files only.
        const QDir module(launcher.filePath(folder));
        // A folder that lacks the program is passed over, so a later spelling can still match.
        if (!candidates(module, QDir::Files, row.programFile).isEmpty()) return folder;
    }
    return {};
}

std::vector<DescriptorEntry> descriptorSet(const QString& launcherFolder) {
    const QChar sep('/');
    std::vector<DescriptorEntry> set;
    for (const DescriptorRow& row : kDescriptorRows) {
        QString folder = launcherFolder + sep;
        // An empty folder marks the launcher's row, which always goes in with the launcher's
        // folder itself.
        if (*row.folder) {
            const QString found = findInstalledFolder(launcherFolder, row);
            if (found.isEmpty()) continue;
            folder += found + sep;
        }
        // The folder ends in a separator, e.g. "/opt/qv" with "Farma" found gives
        // "/opt/qv/Farma/".
        set.push_back({QLatin1String(row.name), QLatin1String(row.executable), folder});
    }
    return set;
}

QString descriptorPath(const QString& folder) {
    QString path = folder;
    // "/opt/qv/Farma" and "/opt/qv/Farma/" both give "/opt/qv/Farma/ATUALIZA.DAT".
    if (!path.endsWith(QChar('/'))) path += QChar('/');
    return path + QLatin1String(kDescriptorFileName);
}

bool GeraArquivo(const QString& program, const QString& executable, const QString& folder,
                 const QString& repository, const QString& updater, QString* reason) {
    QByteArray bytes;
    for (const QString* line : {&program, &executable, &folder, &repository, &updater})
        bytes += platform::toWindows1252(*line) + "\r\n";

    // Zero means written; any other value is a system error code, turned into text for the reason.
    const int error = platform::replaceFile(descriptorPath(folder), bytes);
    if (error == 0) return true;
    if (reason) *reason = qt_error_string(error);
    return false;
}

}  // namespace qv
