/*
 * Builds a mail message as bytes. composeMessage checks the recipient and writes the headers, with
 * encodeWords for the subject. It puts the body and every attachment into base64 lines and uses
 * mimeParameter for each attachment's name. Without attachments, the body follows the headers
 * directly. With them, the given boundary separates the parts and a closing delimiter ends the
 * message.
 */
#include "platform/mail/MimeMessage.h"

#include "platform/mail/MailAddress.h"

#include <QRandomGenerator>

namespace platform {

namespace {

const QByteArray kCrLf("\r\n");

// Text line breaks in canonical form.
QByteArray canonicalText(const QString& text) {
    QString lines = text;
    // CR LF becomes LF first, then each lone CR does, so the single LF-to-CR LF step never doubles
    // a break: "a\r\nb\rc" gives "a\r\nb\r\nc".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
    lines.replace(QChar('\n'), QLatin1String("\r\n"));
    return lines.toUtf8();
}

bool isPlainParameter(const QString& value) {
    if (value.isEmpty() || value.size() > 60) return false;
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7E || u == '"' || u == '\\') return false;
    }
    return true;
}

// attribute-char of RFC 2231: printable ASCII without space, "*", "'", "%" and the tspecials.
bool isAttributeChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
    return !QByteArrayView("*'%()<>@,;:\\\"/[]?=").contains(c);
}

}  // namespace

QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    // This reserves room for the CR LF after each full 76-character line and after the final,
    // shorter one.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) out += encoded.mid(i, 76) + kCrLf;
    return out;
}

QByteArray encodeWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // "=?UTF-8?B?" + 56 base64 characters + "?=" is 68 characters: 42 bytes per word at most, so
    // that even the first line, after "Subject: ", stays within 78 characters.
    constexpr qsizetype kMaxBytes = 42;
    QByteArray out;
    qsizetype begin = 0;
    while (begin < utf8.size()) {
        // With "é" (C3 A9) at bytes 41 and 42, end moves back from 42 to 41 and the whole
        // character starts the next word. The end > begin + 1 guard keeps at least one byte per
        // word, so begin always advances.
        qsizetype end = std::min(begin + kMaxBytes, utf8.size());
        // Step back over continuation bytes so that no character is split between two words.
        while (end < utf8.size() && end > begin + 1 &&
               (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(begin, end - begin).toBase64() + "?=";
        begin = end;
    }
    return out;
}

QByteArray mimeParameter(const QByteArray& name, const QString& value) {
    // A plain value holds only printable ASCII, so toLatin1 keeps it unchanged.
    if (isPlainParameter(value)) return ";\r\n " + name + "=\"" + value.toLatin1() + '"';
    QByteArray encoded;
    for (char c : value.toUtf8()) {
        if (isAttributeChar(c)) {
            encoded += c;
        } else {
            encoded += '%';
            // Every other UTF-8 byte becomes %XX in upper-case hex, so "é" gives "%C3%A9".
            // rightJustified pads small bytes, so 0x0A gives "%0A" rather than "%A".
            encoded += QByteArray::number(static_cast<unsigned char>(c), 16)
                           .toUpper()
                           .rightJustified(2, '0');
        }
    }
    if (encoded.size() <= 48) return ";\r\n " + name + "*=UTF-8''" + encoded;
    // Continuations of at most 48 characters, never splitting a "%XX" triplet.
    QByteArray out;
    qsizetype begin = 0;
    int index = 0;
    do {
        qsizetype end = std::min(begin + 48, encoded.size());
        // Only a cut before the end can split a triplet; the last chunk is taken whole. With "%C3"
        // at 46 to 48, the cut at 48 falls after "%C" and moves back to 46.
        if (end < encoded.size()) {
            if (encoded[end - 1] == '%')
                end -= 1;
            else if (end >= 2 && encoded[end - 2] == '%')
                end -= 2;
        }
        out += ";\r\n " + name + '*' + QByteArray::number(index) + "*=";
        // Only the first section carries the charset and the empty language, as RFC 2231 requires.
        if (index == 0) out += "UTF-8''";
        out += encoded.mid(begin, end - begin);
        begin = end;
        ++index;
    } while (begin < encoded.size());
    return out;
}

QByteArray newBoundary() {
    quint32 words[4];
    // Sixteen random bytes from the system generator, so 32 hex digits follow "=_".
    QRandomGenerator::system()->fillRange(words);
    return "=_" + QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QByteArray composeMessage(const MimeContent& content, const QDateTime& date,
                          const QByteArray& boundary) {
    // The recipient goes into the To header without encoding; an address that passes is ASCII
    // only, so toLatin1 keeps it unchanged.
    if (!isValidAddress(content.recipient)) return {};
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    out += "To: " + content.recipient.toLatin1() + kCrLf;
    out += "Subject: " + encodeWords(content.subject) + kCrLf;
    out += "MIME-Version: 1.0" + kCrLf;

    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8" + kCrLf +
                                   "Content-Transfer-Encoding: base64" + kCrLf;
    const QByteArray text = base64Lines(canonicalText(content.body));
    if (content.attachments.empty()) {
        out += textHeaders + kCrLf + text;
        return out;
    }

    // The empty line after this header ends the top-level headers; the first delimiter then opens
    // the text part.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrLf + kCrLf;
    out += "--" + boundary + kCrLf + textHeaders + kCrLf + text;
    for (const MimeAttachment& attachment : content.attachments) {
        // base64Lines ends every line in CR LF, and an empty attachment adds nothing after the
        // empty line, so each delimiter starts a line of its own.
        out += "--" + boundary + kCrLf;
        out += "Content-Type: application/octet-stream" + mimeParameter("name", attachment.name) +
               kCrLf;
        out +=
            "Content-Disposition: attachment" + mimeParameter("filename", attachment.name) + kCrLf;
        out += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf;
        out += base64Lines(attachment.bytes);
    }
    out += "--" + boundary + "--" + kCrLf;
    return out;
}

}  // namespace platform
