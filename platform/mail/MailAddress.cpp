/*
 * Checks an address by splitting it at its last "@" and testing each side with dotRuns, which
 * accepts only non-empty, dot-separated runs of allowed characters. The domain then gets a second
 * pass per label for its length and its edge hyphens.
 */
#include "platform/mail/MailAddress.h"

#include <QList>

namespace platform {

namespace {

bool isAtext(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    return u < 0x80 && QStringView(u"!#$%&'*+/=?^_`{|}~-").contains(c);
}

bool isLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Dot-separated runs of allowed characters: no empty run, so no leading, trailing or double dot.
template <typename Allowed>
bool dotRuns(QStringView text, Allowed allowed) {
    if (text.isEmpty()) return false;
    for (QStringView run : text.split(QChar('.'))) {
        if (run.isEmpty()) return false;
        for (QChar c : run)
            if (!allowed(c)) return false;
    }
    return true;
}

}  // namespace

bool isValidAddress(const QString& address) {
    const qsizetype at = address.lastIndexOf(QChar('@'));
    // This refuses both a missing "@" (index -1) and an empty local part, as in "@x" (index 0).
    if (at <= 0) return false;
    const QStringView local = QStringView(address).left(at);
    const QStringView domain = QStringView(address).mid(at + 1);
    // The limits count UTF-16 units, but any non-ASCII character is refused below anyway, so here
    // they equal characters.
    if (local.size() > 64 || domain.size() > 253) return false;
    if (!dotRuns(local, isAtext)) return false;
    if (!dotRuns(domain, [](QChar c) { return isLetterOrDigit(c) || c == QChar('-'); }))
        return false;
    // dotRuns has already refused empty labels, so front() and back() always have a character to
    // read.
    for (QStringView label : domain.split(QChar('.'))) {
        if (label.size() > 63 || label.front() == QChar('-') || label.back() == QChar('-'))
            return false;
    }
    return true;
}

}  // namespace platform
