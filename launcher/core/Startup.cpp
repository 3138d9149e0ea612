/*
 * Gets the workstation's name from the platform layer and builds the version caption shown at
 * start-up.
 */
#include "launcher/core/Startup.h"

#include "platform/host/ComputerName.h"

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
    // Converts all 25 bytes, not just up to the terminator, so a short name comes back padded with
    // NUL characters.
    return QString::fromLatin1(buffer, kNameBufferSize);
}

QString versionCaption(const QVersionNumber& version) {
    return QStringLiteral("Versão: %1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

}  // namespace qv
