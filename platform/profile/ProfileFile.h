#pragma once
// Profile ("INI") files with the rules of the classic Windows profile functions:
// - a line "[name]" opens a section; a line "key=value" is an entry of the section above it;
//   blanks and tabs around a section or key name do not count; the value is everything after the
//   first "=" up to the line end;
// - section and key names match without regard to letter case; the first matching section, and in
//   it the first matching key, wins;
// - lines end in CR LF; the text on disk is Windows-1252 (UTF-8 in memory);
// - a write replaces an existing entry's line in place, adds a new key after the last line of its
//   section, and appends a missing section at the end of the file; every other line is kept byte
//   for byte; a write without a value removes the entry;
// - a write never puts a line break inside a section name, a key or a value: each CR, LF or CR LF
//   in them is written as one blank, so no text can add lines of its own to the file.
//
// The parsing and editing are pure functions over the file's bytes; the file
// functions add the disk: a write locks the file itself, re-reads it and replaces it whole
// (WholeFile.h), so two writers never lose each other's entries and a killed write leaves the old
// file or the new one, and no other file. In a folder where no new file can be made, a writable
// file is written in place. Only regular files are read or written: a pipe or a device in place of
// the file reads as a missing file and fails a write, at once.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform::profile {

// ---- pure functions over the bytes of a file (names and values in Windows-1252) ----

// The value of the entry, or nothing when the section or the key is absent.
std::optional<QByteArrayView> findValue(QByteArrayView content, QByteArrayView section,
                                        QByteArrayView key);

// The bytes of the file after writing the entry; without a value, after removing it. Line breaks
// in the names and the value become blanks.
QByteArray withValue(QByteArrayView content, QByteArrayView section, QByteArrayView key,
                     std::optional<QByteArrayView> value);

// ---- files ----

// Reads the entry into a buffer of `size` characters, as GetPrivateProfileString does: `out`
// receives at most size - 1 characters of the value (of `defaultValue` when the file, section or
// key is absent), and the result is the number of characters copied.
int readString(const QString& file, const QString& section, const QString& key,
               const QString& defaultValue, QString& out, int size);

// Writes the entry (removes it without a value), as WritePrivateProfileString does. False when the
// file cannot be written: an empty file name, a file without write permission, a missing file in a
// folder where no file can be created, a lock that cannot be had.
bool writeString(const QString& file, const QString& section, const QString& key,
                 const std::optional<QString>& value);

}  // namespace platform::profile
