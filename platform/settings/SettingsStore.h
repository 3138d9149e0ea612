#pragma once
// The per-user settings store: text values addressed by application, section and key. Each
// application is one INI file, <folder>/<application>.ini, one group per section; the folder is
// $XDG_CONFIG_HOME/qv-suite (~/.config/qv-suite by default). Files and folder are readable by their
// user alone (0600 and 0700), because the store may hold a password: a write makes an existing
// folder of the user's private again.
//
// Nothing is cached: every read and write goes to the file, so that several programs of the suite
// see each other's values at once.

#include <QString>

#include <initializer_list>
#include <utility>

namespace platform {

class SettingsStore {
public:
    // The store in the given folder; an empty folder means defaultFolder().
    explicit SettingsStore(QString folder = {});

    static QString defaultFolder();
    const QString& folder() const { return folder_; }
    QString filePath(const QString& application) const;

    QString value(const QString& application, const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    // False when the file could not be written.
    bool setValue(const QString& application, const QString& section, const QString& key,
                  const QString& value);
    // Writes several keys of one section in one replacement of the file, so that a reader sees
    // either none or all of them.
    bool setValues(const QString& application, const QString& section,
                   std::initializer_list<std::pair<QString, QString>> values);

private:
    bool prepareFile(const QString& path) const;

    QString folder_;
};

}  // namespace platform
