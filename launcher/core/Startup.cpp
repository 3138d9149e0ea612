#include "launcher/core/Startup.h"

#include "platform/host/ComputerName.h"

#include <QFileInfo>

namespace qv {

namespace {
constexpr unsigned kNameBufferSize = 25;
}

QString NomeComputador() {
    return NomeComputador(platform::hostName());
}

QString NomeComputador(const QByteArray& hostName) {
    char buffer[kNameBufferSize] = {};
    unsigned size = kNameBufferSize;
    if (!platform::computerNameInto(hostName, buffer, &size)) return {};
    return QString::fromLatin1(buffer, kNameBufferSize);
}

QString debugMarkerPath(const QString& programFolder) {
    return programFolder + QStringLiteral("/../debug.dat");
}

QString chooseConfigFile(const QString& programFolder, const QString& computerName) {
    // A file or a folder of that name counts; a dangling link does not.
    if (!QFileInfo::exists(debugMarkerPath(programFolder)))
        return programFolder + QChar('/') + config::FileName;
    const QString upper = computerName.toUpper();
    for (const DebugStation& station : kDebugStations) {
        if (upper == station.name)
            return programFolder + QStringLiteral("/../") + station.file.toString();
    }
    return {};
}

QString versionCaption(const QVersionNumber& version) {
    return QStringLiteral("Versão: %1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

}  // namespace qv
