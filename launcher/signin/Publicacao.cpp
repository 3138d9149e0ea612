#include "launcher/signin/Publicacao.h"

#include "launcher/core/Keys.h"

#include <QFile>
#include <QSettings>

namespace qv {

bool publicaLogin(platform::SettingsStore& store, const QString& usuario, const QString& senha,
                  const QString& servidor, bool supervisor) {
    namespace pub = published;
    const QString path = store.filePath(pub::Application);
    // The store creates a missing file (and its folder) readable by its user alone; an existing
    // file is kept that way before the password goes in.
    if (!QFile::exists(path)) {
        if (!store.setValue(pub::Application, pub::Section, pub::tConectado, pub::True))
            return false;
    } else if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        return false;
    }
    // The store's format: one INI file per application, one group per section.
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(pub::Section);
    file.setValue(pub::tConectado, QString(pub::True));
    file.setValue(pub::usuario, usuario);
    file.setValue(pub::senha, senha);
    file.setValue(pub::servidor, servidor);
    file.setValue(pub::supervisor, QString(supervisor ? pub::True : pub::False));
    file.endGroup();
    file.sync();
    return file.status() == QSettings::NoError;
}

}  // namespace qv
