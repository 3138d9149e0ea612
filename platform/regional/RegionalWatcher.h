#pragma once
// Watches the regional settings of the suite for announced changes, made by this program or by
// any other program of the suite, and applies them to this program when they come.

#include "platform/regional/RegionalSettings.h"

#include <QFileSystemWatcher>
#include <QObject>

namespace platform {

class RegionalWatcher : public QObject {
    Q_OBJECT
public:
    // The settings must outlive the watcher.
    explicit RegionalWatcher(const RegionalSettings& settings, QObject* parent = nullptr);

signals:
    // The change counter moved: the settings have been applied again.
    void changed(quint64 changeCount);

private:
    void check();
    void watchFile();

    const RegionalSettings& settings_;
    QFileSystemWatcher watcher_;
    QString file_;
    quint64 seen_ = 0;
};

}  // namespace platform
