/*
 * Cuts a text at its first NUL character.
 */
#include "launcher/core/Text.h"

namespace qv {

QString CortaNulo(const QString& texto) {
    const qsizetype nul = texto.indexOf(QChar(u'\0'));
    return nul < 0 ? texto : texto.left(nul);
}

}  // namespace qv
