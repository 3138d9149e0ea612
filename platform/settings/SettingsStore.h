#pragma once
// The per-user settings store: text values addressed by application, section and key. Each
// application is one INI file, <folder>/<application>.ini, one section per group, in the format
// that QSettings reads (IniText.h); the folder is $XDG_CONFIG_HOME/qv-suite (~/.config/qv-suite by
// default). Files and folder are readable by their user alone (0600 and 0700), because the store
// may hold a password: a write makes an existing folder of the user's private again.
//
// Nothing is cached: every read opens the file as it is then and reads it whole, so several
// programs of the suite see each other's values at once, and the values of one read all come from
// one version of the file. A write locks the file itself, reads it, and replaces it whole by a
// rename (platform/profile's WholeFile.h): a reader sees the file before the write or after it,
// two writers never lose each other's entries, and a writer killed at any moment leaves no other
// file beside it.

#include <QHash>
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
    // Every key of the section with its value, from one read of the file; empty when the file or
    // the section is missing.
    QHash<QString, QString> values(const QString& application, const QString& section) const;

    // False when the file could not be written.
    bool setValue(const QString& application, const QString& section, const QString& key,
                  const QString& value);
    // Writes several keys of one section in one replacement of the file, so that a reader sees
    // either none or all of them.
    bool setValues(const QString& application, const QString& section,
                   std::initializer_list<std::pair<QString, QString>> values);

private:
    bool prepareFolder() const;

    QString folder_;
};

}  // namespace platform
