#include "platform/regional/RegionalWatcher.h"

#include <QDir>
#include <QFile>

namespace platform {

RegionalWatcher::RegionalWatcher(const RegionalSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      file_(settings.store().filePath(RegionalSettings::kApplication)),
      seen_(settings.changeCount()) {
    // The store replaces its files on every write, so the folder is watched as well as the file.
    QDir().mkpath(settings.store().folder());
    watcher_.addPath(settings.store().folder());
    watchFile();
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &RegionalWatcher::check);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &RegionalWatcher::check);
}

void RegionalWatcher::watchFile() {
    if (!watcher_.files().contains(file_) && QFile::exists(file_)) watcher_.addPath(file_);
}

void RegionalWatcher::check() {
    watchFile();
    const quint64 count = settings_.changeCount();
    if (count == seen_) return;
    seen_ = count;
    settings_.applyToProgram();
    emit changed(count);
}

}  // namespace platform
