/*
 * Publishes the signed-in user to the per-user settings store, where the module programs read it.
 */
#include "launcher/signin/Publicacao.h"

#include "launcher/core/Keys.h"

namespace qv {

bool publicaLogin(platform::SettingsStore& store, const QString& usuario, const QString& senha,
                  const QString& servidor, bool supervisor) {
    namespace pub = published;
    // The supervisor flag is stored as the published True or False text, not as a number.
    return store.setValues(pub::Application, pub::Section,
                           {{pub::tConectado, pub::True},
                            {pub::usuario, usuario},
                            {pub::senha, senha},
                            {pub::servidor, servidor},
                            {pub::supervisor, supervisor ? pub::True : pub::False}});
}

}  // namespace qv
