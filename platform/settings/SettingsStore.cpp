#include "platform/settings/SettingsStore.h"

#include "platform/profile/WholeFile.h"
#include "platform/settings/IniText.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SettingsStore::SettingsStore(QString folder)
    : folder_(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

QString SettingsStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qv-suite");
}

QString SettingsStore::filePath(const QString& application) const {
    return folder_ + QChar('/') + application + QStringLiteral(".ini");
}

QString SettingsStore::value(const QString& application, const QString& section, const QString& key,
                             const QString& defaultValue) const {
    return values(application, section).value(key, defaultValue);
}

QHash<QString, QString> SettingsStore::values(const QString& application,
                                              const QString& section) const {
    QByteArray bytes;
    if (!readRegularFile(filePath(application), bytes)) return {};
    return ini::sectionValues(bytes, section);
}

// Creates the folder (0700). A folder of this user's that others may enter (left by another
// program, or made by hand) is made private again; a folder of another user's is left as it is.
bool SettingsStore::prepareFolder() const {
    const QByteArray folder = QFile::encodeName(folder_);
    if (!QDir(folder_).exists() && !QDir().mkpath(folder_)) return false;
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(folder.constData(), st.st_mode & 0700);
    return true;
}

bool SettingsStore::setValue(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    return setValues(application, section, {{key, value}});
}

bool SettingsStore::setValues(const QString& application, const QString& section,
                              std::initializer_list<std::pair<QString, QString>> values) {
    if (!prepareFolder()) return false;
    const QString path = filePath(application);
    const int lock = lockRegularFile(QFile::encodeName(path), 0600);
    if (lock < 0) return false;
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    // Readable by its user alone before anything is written into it; the replacement keeps the
    // permissions.
    ::fchmod(lock, 0600);

    QByteArray before;
    if (!readRegularFile(path, before)) return false;
    const QByteArray after = ini::withValues(before, section, QList(values));
    if (after != before && replaceFile(path, after) != 0) return false;
    // The file is replaced by a rename; syncing the folder makes the replacement itself survive a
    // crash once the write has reported success.
    const int folder = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
}

}  // namespace platform
