#include "platform/process/ProcessStarter.h"

#include <QProcess>

namespace platform {

bool DetachedProcessStarter::start(const QString& program) {
    // An empty working folder keeps the caller's.
    return QProcess::startDetached(program, QStringList{}, QString{});
}

}  // namespace platform
