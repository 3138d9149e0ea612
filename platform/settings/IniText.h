#pragma once
// The text of a settings file: the INI format that Qt's QSettings reads and writes (IniFormat), so
// that programs reading the store through QSettings and this code agree on every text value.
// - "[name]" opens a section; "key=value" is an entry of the section above it; a line starting
//   with ";" is a comment, and an unquoted ";" ends an entry; text in double quotes, and a
//   backslash before a line end, carry an entry over several lines;
// - section and key names match exactly (letter case included); "/" in a name is written as "\",
//   other characters besides letters, digits, "_", "-" and "." as %XX or %UXXXX;
// - a value is UTF-8 with C escapes (\n, \t, \", \\, \xHH, \0 ...), in double quotes when it holds
//   ";", "," or "=" or starts or ends with a blank; a value starting with "@" is written "@@";
// - when a key appears more than once, the last one counts.
//
// Pure functions over the file's bytes; writes change only the entries written, every other byte
// (comments, other sections, values of other types) stays as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace platform::ini {

// Every key of the section with its text. A value that is not a text (a list, a rectangle, a
// serialised variant) reads as an empty text, as QSettings gives it as a string.
QHash<QString, QString> sectionValues(QByteArrayView content, const QString& section);

// The file's bytes after writing the entries into the section: an existing key's line is
// replaced in place, a new key goes after the section's last line, a missing section is added at
// the end.
QByteArray withValues(QByteArrayView content, const QString& section,
                      const QList<std::pair<QString, QString>>& values);

}  // namespace platform::ini
