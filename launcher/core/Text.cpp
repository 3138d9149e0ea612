#include "launcher/core/Text.h"

namespace qv {

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QChar(' ')) ++begin;
    while (end > begin && text[end - 1] == QChar(' ')) --end;
    return text.sliced(begin, end - begin);
}

QString CortaNulo(const QString& texto) {
    const qsizetype nul = texto.indexOf(QChar(u'\0'));
    return nul < 0 ? texto : texto.left(nul);
}

}  // namespace qv
