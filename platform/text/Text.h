#pragma once
// Small rules on text that the database layer and the profile files share.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace platform {

// The text with each CR LF, lone CR or lone LF made one blank, so that it stays on one line.
QString oneLine(const QString& text);
QByteArray oneLine(QByteArrayView text);

// A letter, a digit or '_': a character of a word of SQL or of a connection string.
inline bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QChar('_');
}

}  // namespace platform
