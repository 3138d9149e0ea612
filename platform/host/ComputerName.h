#pragma once
// The workstation's name, handed out the way the classic fixed-buffer system call does it: the
// name in upper case, followed by a NUL, copied into a caller's buffer of a given size.

#include <QByteArray>

namespace platform {

// The machine's host name as the system reports it (empty when it cannot be read).
QByteArray hostName();

// Copies the workstation name of `hostName` (up to its first dot) in upper case and a terminating
// NUL into buffer[0..*size). Returns true and sets *size to the name's length when it fits;
// otherwise returns false, leaves the buffer untouched and sets *size to the size the buffer would
// need. An empty name fails.
bool computerNameInto(const QByteArray& hostName, char* buffer, unsigned* size);

// computerNameInto() for this machine's host name.
bool computerName(char* buffer, unsigned* size);

}  // namespace platform
