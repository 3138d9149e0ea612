/*
 * Holds a QLockFile whose name joins the program's file name with the first 32 hex digits of a
 * SHA-256 of its absolute path, so copies of one program in different folders lock apart. acquire
 * never waits and can be called again.
 */
#include "platform/host/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

namespace {
QString runtimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // When the platform reports no runtime location, the temporary folder is used.
    return folder.isEmpty() ? QDir::tempPath() : folder;
}
}  // namespace

InstanceLock::InstanceLock(const QString& programFile, const QString& folder) {
    const QString absolute = QFileInfo(programFile).absoluteFilePath();
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(absolute), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    path_ = (folder.isEmpty() ? runtimeFolder() : folder) + QChar('/') +
            QFileInfo(absolute).fileName() + QChar('-') + QString::fromLatin1(key) +
            QStringLiteral(".lock");
    lock_ = std::make_unique<QLockFile>(path_);
    // A live holder keeps its lock however long it runs; only a dead holder's lock is taken over.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire() {
    // A lock this object already holds counts as acquired.
    if (lock_->isLocked()) return true;
    // The lock's folder may not exist yet; tryLock(0) then answers at once instead of waiting for
    // the holder.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return lock_->tryLock(0);
}

}  // namespace platform
