/*
 * Turns every line break into one blank, through one template that serves both the QString and the
 * byte overloads; other characters are copied unchanged.
 */
#include "platform/text/Text.h"

namespace platform {

namespace {
template <typename Out, typename In>
Out oneLineOf(const In& text) {
    using Char = typename Out::value_type;
    const Char cr('\r'), lf('\n'), blank(' ');
    Out out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR followed by LF is skipped as one break, so "a\r\nb" becomes "a b" and not "a  b".
        if (text[i] == cr && i + 1 < text.size() && text[i + 1] == lf) ++i;
        out.append(text[i] == cr || text[i] == lf ? blank : Char(text[i]));
    }
    return out;
}
}  // namespace

QString oneLine(const QString& text) {
    return oneLineOf<QString>(text);
}

QByteArray oneLine(QByteArrayView text) {
    return oneLineOf<QByteArray>(text);
}

}  // namespace platform
