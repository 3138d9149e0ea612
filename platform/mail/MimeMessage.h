#pragma once
// Building an Internet mail message (RFC 5322 with MIME) from a recipient, a subject, a body and
// attached files. Everything the person typed travels encoded: the subject as RFC 2047 encoded
// words, the body and every attachment in base64, an attachment's name as RFC 2231 parameters
// when it is not plain ASCII. No typed character can therefore end a header line or a part.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace platform {

struct MimeAttachment {
    QString name;      // the file name shown to the receiver
    QByteArray bytes;  // the file's contents
};

struct MimeContent {
    QString recipient;  // a valid address (isValidAddress); written as the To header
    QString subject;
    QString body;  // line breaks (CR LF, CR or LF) are sent as CR LF
    std::vector<MimeAttachment> attachments;
};

// The message bytes, CR LF line ends. Without attachments, one text/plain part in UTF-8; with
// them, multipart/mixed with the text first and then each attachment as application/octet-stream
// in the order given. The boundary must not occur in the content; base64 never holds "=_", so
// the default boundary starts with it. Empty when the recipient is not a valid address.
QByteArray composeMessage(const MimeContent& content, const QDateTime& date,
                          const QByteArray& boundary);

// A fresh boundary: "=_" followed by random hexadecimal digits.
QByteArray newBoundary();

// The text as RFC 2047 encoded words (UTF-8, base64), each of 68 characters at most, separated by
// CR LF and a space (header folding), never splitting a character; empty for an empty text.
QByteArray encodeWords(const QString& text);

// One MIME parameter, "; name=value" with what precedes it: plain and quoted when the value is
// short printable ASCII without quotes or backslashes, otherwise RFC 2231 UTF-8 percent-encoded
// continuations, each on a folded line of its own.
QByteArray mimeParameter(const QByteArray& name, const QString& value);

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray& bytes);

}  // namespace platform
