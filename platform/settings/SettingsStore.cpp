#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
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
    const QString path = filePath(application);
    if (!QFile::exists(path)) return defaultValue;
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(section + QChar('/') + key, defaultValue).toString();
}

// Creates the folder (0700) and an empty file (0600) before QSettings first writes it; QSettings
// keeps the permissions of a file that exists. A folder of this user's that others may enter
// (left by another program, or made by hand) is made private again; a folder of another user's is
// left as it is.
bool SettingsStore::prepareFile(const QString& path) const {
    const QByteArray folder = QFile::encodeName(folder_);
    if (!QDir(folder_).exists() && !QDir().mkpath(folder_)) return false;
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(folder.constData(), st.st_mode & 0700);
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool SettingsStore::setValue(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    return setValues(application, section, {{key, value}});
}

bool SettingsStore::setValues(const QString& application, const QString& section,
                              std::initializer_list<std::pair<QString, QString>> values) {
    const QString path = filePath(application);
    if (!prepareFile(path)) return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(section);
    for (const auto& [key, value] : values) settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError) return false;
    // The file is replaced by a rename; syncing the folder makes the replacement itself survive a
    // crash once the write has reported success.
    const int folder = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
}

}  // namespace platform
