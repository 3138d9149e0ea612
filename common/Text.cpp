/*
 * Moves two indices inward past spaces and slices once; all-space text gives an empty string.
 */
#include "common/Text.h"

namespace common {

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QChar(' ')) ++begin;
    while (end > begin && text[end - 1] == QChar(' ')) --end;
    return text.sliced(begin, end - begin);
}

}  // namespace common
