/*
 * Reads the kernel's mount list and answers which mount holds a path, and how its file-system type
 * is classed. readMountTable reads /proc/self/mountinfo and hands the bytes to parseMountInfo,
 * which keeps each line's mount point and type. mountHolding resolves the path and picks the
 * deepest mount point containing it. isPseudoFileSystem and driveTypeCode sort a type name into
 * fixed, case-sensitive lists. No state is kept: each call to readMountTable reads the file anew.
 */
#include "launcher/fsutil/MountTable.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace qv::fsutil {

namespace {

// Undoes the octal escapes (\040 for a blank, \011, \012, \134) of a mountinfo field.
QString unescapeField(const QByteArray& field) {
    // The output is never longer than the field, since each four-byte escape becomes one byte.
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // The test needs three more bytes after the backslash (i+1 to i+3); a backslash near the
        // end is copied as it is.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = true;
            for (char d : digits) ok = ok && d >= '0' && d <= '7';
            if (ok) {
                // Base 8: "040" gives 32, one byte that replaces all four characters.
                out += char(digits.toInt(nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += c;
    }
    // Decoded as a file name so the mount point matches paths built with QFile::encodeName
    // elsewhere.
    return QFile::decodeName(out);
}

// True when mount point `mount` is `path` or one of its leading folders.
bool holds(const QString& mount, const QString& path) {
    // The root holds every absolute path, and no separator test applies to it.
    if (mount == QLatin1String("/")) return path.startsWith(QChar('/'));
    // The separator test keeps a mount "/home" from claiming "/homework": the character after the
    // prefix must be '/'. The index is in range because the path is then longer than the mount.
    return path == mount || (path.startsWith(mount) && path[mount.size()] == QChar('/'));
}

}  // namespace

// An empty or trailing line splits into one field and fails the size test.
std::vector<MountEntry> parseMountInfo(const QByteArray& text) {
    std::vector<MountEntry> table;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mount-point options [optional fields] - type source super
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 7 || dash < 0 || dash + 1 >= fields.size()) continue;
        MountEntry entry{unescapeField(fields[4]), unescapeField(fields[dash + 1])};
        // Entries whose unescaped mount point is not absolute are dropped, so every kept entry can
        // be matched by holds().
        if (!entry.mountPoint.startsWith(QChar('/'))) continue;
        table.push_back(std::move(entry));
    }
    return table;
}

std::vector<MountEntry> readMountTable() {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // The file reports a size of 0: read until the end.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parseMountInfo(file.readAll());
}

std::optional<MountEntry> mountHolding(const QString& absolutePath) {
    return mountHolding(absolutePath, readMountTable());
}

std::optional<MountEntry> mountHolding(const QString& absolutePath,
                                       const std::vector<MountEntry>& table) {
    // Relative paths are refused because holds() only matches paths starting with '/'.
    if (!absolutePath.startsWith(QChar('/'))) return std::nullopt;
    std::error_code ec;
    // weakly_canonical resolves links and "..", and keeps a missing tail as written, so a path
    // through a link is matched against the mount where its target lives.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(
        std::filesystem::path(QFile::encodeName(absolutePath).toStdString()), ec);
    // When resolution fails, the path is matched as it was given.
    const QString path =
        ec ? absolutePath : QFile::decodeName(QByteArray::fromStdString(resolved.native()));
    std::optional<MountEntry> best;
    for (const MountEntry& entry : table) {
        if (!holds(entry.mountPoint, path)) continue;
        // The ">=" lets a later entry of equal length replace an earlier one. For "/home/a" with
        // mounts "/" and "/home", "/home" wins because it is longer.
        if (!best || entry.mountPoint.size() >= best->mountPoint.size()) best = entry;
    }
    return best;
}

bool isPseudoFileSystem(const QString& fsType) {
    // Matching is exact and case-sensitive; a type that is not listed, such as "fuse.sshfs",
    // counts as a real file system.
    static const QStringList pseudo = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),    QStringLiteral("devpts"),      QStringLiteral("devtmpfs"),
        QStringLiteral("mqueue"),     QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),      QStringLiteral("bpf"),
        QStringLiteral("configfs"),   QStringLiteral("fusectl"),     QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),       QStringLiteral("rpc_pipefs"),  QStringLiteral("selinuxfs"),
        QStringLiteral("nfsd")};
    return pseudo.contains(fsType);
}

// The lists do not overlap, so the order of the tests does not change the result. Any type not
// listed, such as "zram" or a bare "fuse", gives 0.
qint32 driveTypeCode(const QString& fsType) {
    static const QStringList removable = {QStringLiteral("vfat"), QStringLiteral("msdos"),
                                          QStringLiteral("exfat"), QStringLiteral("fat")};
    static const QStringList fixed = {
        QStringLiteral("ext2"),     QStringLiteral("ext3"),     QStringLiteral("ext4"),
        QStringLiteral("xfs"),      QStringLiteral("btrfs"),    QStringLiteral("jfs"),
        QStringLiteral("reiserfs"), QStringLiteral("f2fs"),     QStringLiteral("zfs"),
        QStringLiteral("bcachefs"), QStringLiteral("nilfs2"),   QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"),    QStringLiteral("fuseblk"),  QStringLiteral("hfs"),
        QStringLiteral("hfsplus"),  QStringLiteral("ufs"),      QStringLiteral("minix"),
        QStringLiteral("overlay"),  QStringLiteral("squashfs"), QStringLiteral("erofs")};
    static const QStringList network = {QStringLiteral("nfs"),
                                        QStringLiteral("nfs4"),
                                        QStringLiteral("cifs"),
                                        QStringLiteral("smb3"),
                                        QStringLiteral("smbfs"),
                                        QStringLiteral("ncpfs"),
                                        QStringLiteral("afs"),
                                        QStringLiteral("ceph"),
                                        QStringLiteral("9p"),
                                        QStringLiteral("virtiofs"),
                                        QStringLiteral("davfs"),
                                        QStringLiteral("fuse.sshfs"),
                                        QStringLiteral("fuse.rclone"),
                                        QStringLiteral("fuse.s3fs"),
                                        QStringLiteral("fuse.glusterfs"),
                                        QStringLiteral("glusterfs")};
    static const QStringList cdrom = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QStringList ramDisk = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
    // "vfat" is classed as removable even when it sits on a fixed disk, for example an EFI
    // partition.
    if (removable.contains(fsType)) return 1;
    if (fixed.contains(fsType)) return 2;
    if (network.contains(fsType)) return 3;
    if (cdrom.contains(fsType)) return 4;
    if (ramDisk.contains(fsType)) return 5;
    return 0;
}

}  // namespace qv::fsutil
