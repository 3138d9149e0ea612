#pragma once
// Whole-file reads and replacements that neither hang nor leave debris:
// - only regular files are read or locked: a pipe, a device or a socket in place of a file fails at
//   once (opening a pipe would wait for a writer, reading a device might never end);
// - a replacement writes the new contents into an unnamed file of the same folder (O_TMPFILE),
//   then links it beside the file under the fixed name "<name>.new~" and renames it over the file,
//   both in a short-lived child process that a kill of the writer does not reach (Linux has no call
//   that links an unnamed file over an existing name). A writer killed at any moment leaves the
//   old file or the new one whole, and nothing else. Where the file system has no unnamed files,
//   the new contents are written under the fixed name directly; a "<name>.new~" that a kill leaves
//   then is removed by the next replacement.
//
// One writer at a time per file: the caller serialises them by lockRegularFile(), which locks the
// file itself, so that no lock file is ever left beside it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

namespace platform {

// Opens a regular file (flags as for open(2), O_CLOEXEC added) without waiting: a file of any
// other kind is closed again and gives -1 with errno EINVAL. -1 with errno on other failures.
int openRegular(const QByteArray& path, int flags, mode_t mode = 0);

// The bytes of a regular file. False when it is missing, unreadable or not a regular file.
bool readRegularFile(const QString& path, QByteArray& bytes);

// Replaces the file's contents whole; a new file is made with mode 0666 less the umask, an
// existing one keeps its permission bits. 0 on success, otherwise the errno of the failure (EACCES
// when the folder takes no new file).
int replaceFile(const QString& path, QByteArrayView bytes);

// Writes the regular file over its old contents, for a folder that takes no new file: a write
// killed there leaves the file half written. 0 on success, otherwise the errno of the failure.
int writeInPlace(const QString& path, QByteArrayView bytes);

// Opens the regular file (creating it with `mode`, less the umask, when missing) and takes an
// exclusive lock on the file itself, so that writers of every user exclude each other without
// another file in the folder. A writer that replaced the file meanwhile leaves the lock on the old
// file: then the file now there is locked instead. The descriptor, which holds the lock until it
// is closed, or -1 after 30 s or when the file cannot be opened or is not a regular file.
int lockRegularFile(const QByteArray& path, mode_t mode = 0666);

// The fixed name under which a replacement is linked before it is renamed over the file.
QString replacementName(const QString& path);

}  // namespace platform
