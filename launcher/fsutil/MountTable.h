#pragma once
// The mounted file systems of this process, as the kernel lists them in /proc/self/mountinfo.
// A "drive" of the file-system class is one of these: the mount point that holds a path.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv::fsutil {

struct MountEntry {
    QString mountPoint;  // absolute, as the kernel shows it (escapes such as \040 undone)
    QString fsType;      // "ext4", "tmpfs", "nfs4", "fuse.sshfs" ...
};

// The entries of a mountinfo text, in its order; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(const QByteArray& text);
// The current table; empty when it cannot be read.
std::vector<MountEntry> readMountTable();

// The mount that holds an absolute path: the longest mount point that is a leading part of the
// path with its links resolved (for a path that does not exist, of its deepest existing folder).
// Of two mounts on the same point the later one, which covers the earlier, wins. Nothing for a
// relative path.
std::optional<MountEntry> mountHolding(const QString& absolutePath);
std::optional<MountEntry> mountHolding(const QString& absolutePath,
                                       const std::vector<MountEntry>& table);

// Kernel views and other file systems that hold no files of anyone (proc, sysfs, cgroup ...).
bool isPseudoFileSystem(const QString& fsType);

// Drive-type codes: 0 unknown, 1 removable, 2 fixed, 3 network, 4 CD-ROM, 5 RAM disk.
qint32 driveTypeCode(const QString& fsType);

}  // namespace qv::fsutil
