/*
 * Reads this machine's host name and hands out its first label, upper-cased and NUL-terminated,
 * through a caller's buffer that reports the size needed when too small.
 */
#include "platform/host/ComputerName.h"

#include <unistd.h>
#include <cstring>

namespace platform {

QByteArray hostName() {
    char name[256] = {};
    // One byte less than the buffer is passed, so the zero-filled last byte ends even a cut-off
    // name.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return QByteArray(name);
}

bool computerNameInto(const QByteArray& hostName, char* buffer, unsigned* size) {
    // A workstation name has no dots: a fully qualified host name gives its first label.
    const qsizetype dot = hostName.indexOf('.');
    const QByteArray name = dot < 0 ? hostName : hostName.left(dot);
    if (name.isEmpty() || size == nullptr) return false;
    // For "pc7.local" the name is "pc7": 4 bytes are needed, and on success *size becomes 3,
    // without the NUL.
    const auto needed = unsigned(name.size()) + 1;
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return false;
    }
    const QByteArray upper = name.toUpper();
    std::memcpy(buffer, upper.constData(), size_t(upper.size()));
    buffer[upper.size()] = '\0';
    *size = unsigned(upper.size());
    return true;
}

bool computerName(char* buffer, unsigned* size) {
    return computerNameInto(hostName(), buffer, size);
}

}  // namespace platform
