/*
 * A file-system toolbox: path splitting, existence tests, copying, moving, tree removal, folder
 * listings with counts and totals, temporary names, and disk space. Mounts are found through
 * fsutil::mountHolding, so only absolute paths reach a drive. Most operations report a failure in
 * a dialog through ui_ and return false or "0". readFolder, readWhole and Create_Tmp_Folder
 * instead throw FsoError, and only Get_Totals catches it. Get_FileInfo fills record_, which
 * Get_Totals reads back. count_ keeps counting filtered matches across listFiles calls, and
 * File_Found and Total_Updated report progress while processEvents keeps the interface responsive.
 */
#include "launcher/fsutil/clsFSO.h"

#include "launcher/core/Text.h"
#include "launcher/fsutil/MountTable.h"
#include "platform/profile/Windows1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qv {

namespace {

namespace fs = std::filesystem;

// Lines in the dialog texts are joined with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// Paths reach the POSIX calls in the local 8-bit file-name encoding; decodeName reverses it.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString errorText(const std::error_code& ec) {
    return QString::fromLocal8Bit(ec.message());
}

// This must run before any other system call, such as close, changes errno; the callers save it
// first for that reason.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// "Error: <number>  <description>"
QString errorHead(const std::error_code& ec) {
    // For an error whose value is 2, the text is "Error: 2  " followed by the system's
    // description, with two blanks between.
    return QStringLiteral("Error: %1  %2").arg(ec.value()).arg(errorText(ec));
}

// Drops trailing separators, keeping a lone root "/".
QString stripSeparators(QString path) {
    while (path.size() > 1 && path.endsWith(QChar('/'))) path.chop(1);
    // "/a//" becomes "/a", and "///" becomes "/".
    return path;
}

QString joinPath(const QString& folder, const QString& name) {
    // The check avoids a double separator when the folder is the root: "/" and "etc" give "/etc".
    return folder.endsWith(QChar('/')) ? folder + name : folder + QChar('/') + name;
}

// The folder as an absolute, cleaned path (links are not resolved).
QString absoluteFolder(const QString& folder) {
    // A relative folder is resolved against the current working folder.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool isFolder(const QString& path) {
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder here.
    return ::stat(local(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Gives or takes the owner's write permission (the read-only attribute), following links.
std::error_code setReadOnly(const QString& path, bool readOnly) {
    const std::string name = local(path);
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) return lastError();
    // Only the owner's write bit changes; the group and other bits stay as they were.
    const mode_t mode = readOnly ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
    // chmod is skipped when the bits already match. The mask 07777 keeps only permission bits,
    // since the file-type bits cannot be passed to chmod.
    if ((mode & 07777) != (st.st_mode & 07777) && ::chmod(name.c_str(), mode & 07777) != 0)
        return lastError();
    return {};
}

// The attribute value of a path, by the platform rules written in the header.
qint32 attributeValue(const QString& path) {
    struct stat st;
    // lstat is used, so a link yields 64 alone and is never combined with other bits. A missing
    // path yields 0.
    if (::lstat(local(path).c_str(), &st) != 0) return 0;
    if (S_ISLNK(st.st_mode)) return 64;
    qint32 value = 0;
    if (!(st.st_mode & S_IWUSR)) value |= 1;
    // A leading point counts as hidden: a writable regular ".bashrc" gives 2|32 = 34, shown as
    // "HA".
    if (clsFSO::Get_Filename(path).startsWith(QChar('.'))) value |= 2;
    if (S_ISDIR(st.st_mode)) value |= 16;
    if (S_ISREG(st.st_mode)) value |= 32;
    return value;
}

QString dateText(const QDateTime& moment) {
    // Get_Totals parses this back by the part before the first blank, in the same day/month/year
    // order, so the two formats must stay in step.
    return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The entries directly in a folder, in name order: the files (regular files, also through a
// link) and the folders (real folders, not links). A folder that cannot be read is a failure.
struct FolderContents {
    // Both lists hold absolute paths, built on the folder's cleaned absolute form.
    QStringList files;
    QStringList folders;
};

// A failed open or a failed step of the listing throws FsoError with the system's error number.
FolderContents readFolder(const QString& folder) {
    std::error_code ec;
    fs::directory_iterator it(local(folder), ec);
    if (ec) throw FsoError(ec.value(), errorText(ec));
    const QString base = absoluteFolder(folder);
    FolderContents contents;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) throw FsoError(ec.value(), errorText(ec));
        const QString name =
            QFile::decodeName(QByteArray::fromStdString(it->path().filename().native()));
        std::error_code statError;
        // Links are tested first: a link to a file counts as a file (is_regular_file follows it),
        // while a link to a folder is left out, so recursive listings never walk through links.
        if (it->is_symlink(statError)) {
            // A failure to read an entry's type is ignored, and that entry then falls into no
            // list.
            if (it->is_regular_file(statError)) contents.files << joinPath(base, name);
        } else if (it->is_directory(statError)) {
            contents.folders << joinPath(base, name);
        } else if (it->is_regular_file(statError)) {
            contents.files << joinPath(base, name);
        }
    }
    // QStringList::sort is case-sensitive, so "Zeta" sorts before "alpha".
    contents.files.sort();
    contents.folders.sort();
    return contents;
}

QByteArray readWhole(const QString& path) {
    // Raw bytes are read with no text conversion; the caller decodes them.
    const int fd = ::open(local(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const std::error_code ec = lastError();
        throw FsoError(ec.value(), errorText(ec));
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A read cut short by a signal is retried instead of being reported.
            if (errno == EINTR) continue;
            const std::error_code ec = lastError();
            ::close(fd);
            throw FsoError(ec.value(), errorText(ec));
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

// Removes the folder `name` of the open folder `parentFd` and everything in it, read-only
// entries included. Symbolic links are removed as links: nothing outside the tree is touched.
std::error_code removeTree(int parentFd, const std::string& name) {
    // O_NOFOLLOW makes a link at this name fail with ELOOP instead of being entered, so the
    // removal never leaves the tree.
    const int fd =
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Replaced by a file or a link since it was listed: remove that entry alone.
        if (errno == ENOTDIR || errno == ELOOP)
            return ::unlinkat(parentFd, name.c_str(), 0) == 0 ? std::error_code{} : lastError();
        return lastError();
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const std::error_code ec = lastError();
        ::close(fd);
        return ec;
    }
    // A read-only folder gets its owner's rights back, so that its entries can go.
    if ((st.st_mode & S_IRWXU) != S_IRWXU && ::fchmod(fd, (st.st_mode | S_IRWXU) & 07777) != 0) {
        const std::error_code ec = lastError();
        ::close(fd);
        return ec;
    }
    // Read the names first, then remove: the listing is not changed while it is read.
    const int listFd = ::dup(fd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        const std::error_code ec = lastError();
        if (listFd >= 0) ::close(listFd);
        ::close(fd);
        return ec;
    }
    std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
    while (const dirent* entry = ::readdir(dir)) {
        const std::string child = entry->d_name;
        if (child == "." || child == "..") continue;
        // Some file systems report DT_UNKNOWN; fstatat without following links then decides, so a
        // link to a folder counts as a plain entry.
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat childSt;
            folder = ::fstatat(fd, child.c_str(), &childSt, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISDIR(childSt.st_mode);
        }
        entries.emplace_back(child, folder);
    }
    ::closedir(dir);
    std::error_code ec;
    // The loop stops at the first failure and leaves the rest of the tree in place. The folder
    // itself is removed only after all of its entries are gone.
    for (const auto& [child, folder] : entries) {
        if (folder) {
            ec = removeTree(fd, child);
        } else if (::unlinkat(fd, child.c_str(), 0) != 0) {
            // Replaced by a folder since it was listed.
            ec = errno == EISDIR ? removeTree(fd, child) : lastError();
        }
        if (ec) break;
    }
    ::close(fd);
    if (ec) return ec;
    return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 ? std::error_code{} : lastError();
}

}  // namespace

FsoError::FsoError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

clsFSO::clsFSO(platform::UiService& ui, QObject* parent) : QObject(parent), ui_(ui) {}

clsFSO::~clsFSO() {
    count_ = 0;
    record_ = {};
}

// "Ready" means a mount holds the path and statvfs answers for it. A relative path never
// qualifies.
bool clsFSO::IsDriveReady(const QString& strDrive) const {
    const auto mount = fsutil::mountHolding(strDrive);
    if (!mount) return false;
    struct statvfs vfs;
    return ::statvfs(local(mount->mountPoint).c_str(), &vfs) == 0;
}

// Creates one level only, since mkdir does not make parents. A missing parent shows a dialog and
// returns false, and an existing folder returns true.
bool clsFSO::Create_Dir_Struct(const QString& strPath) {
    if (trimBlanks(strPath).isEmpty()) return false;
    const QString path = Add_Trailing_Slash(strPath);
    // The mode 0777 is reduced by the process's umask.
    if (!isFolder(path) && ::mkdir(local(path).c_str(), 0777) != 0) {
        const std::error_code ec = lastError();
        ui_.message(errorHead(ec) + kCrLf + kCrLf +
                        QStringLiteral("An error occured while trying to create ") + path,
                    platform::BoxIcon::Information, platform::BoxButtons::Ok,
                    QStringLiteral("Error creating folder"));
        return false;
    }
    return true;
}

QString clsFSO::Get_Extension(const QString& strFilename) {
    // "/a/b.tar.gz" gives "gz", while "/a/.profile" gives an empty text.
    const QString name = Get_Filename(strFilename);
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    // A name that only begins with a point (".profile") has no extension.
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QString clsFSO::Get_Filename(const QString& strFilename) {
    // "/a/b/" gives "b"; a name with no separator is returned whole.
    const QString path = stripSeparators(strFilename);
    if (path == QLatin1String("/")) return {};
    return path.mid(path.lastIndexOf(QChar('/')) + 1);
}

QString clsFSO::Get_Path(const QString& strFilename) {
    const QString path = stripSeparators(strFilename);
    if (path == QLatin1String("/")) return {};
    const qsizetype slash = path.lastIndexOf(QChar('/'));
    if (slash < 0) return {};
    // "/a/b" gives "/a". For "/a" the slash sits at index 0, which is raised to 1, so the result
    // is "/". A bare "b" gives an empty text.
    return stripSeparators(path.left(std::max<qsizetype>(slash, 1)));
}

QString clsFSO::Get_Version(const QString& strFilename) {
    // Only shared-library style names match: "libx.so.1.2.3" gives "1.2.3", and "libx.so" gives an
    // empty text.
    static const QRegularExpression version(QStringLiteral(R"(\.so\.(\d+(?:\.\d+)*)$)"));
    const QRegularExpressionMatch match = version.match(Get_Filename(strFilename));
    return match.hasMatch() ? match.captured(1) : QString();
}

bool clsFSO::Drive_Exist(const QString& strSearchData, qint32& lngDriveType) const {
    // The drive type is set to 0 before any test, so it reads 0 whenever the result is false.
    lngDriveType = 0;
    const auto mount = fsutil::mountHolding(strSearchData);
    if (!mount || !IsDriveReady(mount->mountPoint)) return false;
    lngDriveType = fsutil::driveTypeCode(mount->fsType);
    return true;
}

bool clsFSO::File_Exist(const QString& strSearchItem) const {
    if (trimBlanks(strSearchItem).isEmpty()) return false;
    qint32 driveType = 0;
    // A file on a type that driveTypeCode does not know, such as proc, counts as missing. Relative
    // paths fail here because they have no mount.
    if (!Drive_Exist(strSearchItem, driveType) || driveType == 0) return false;
    struct stat st;
    // stat follows links; a folder is not a file here.
    return ::stat(local(strSearchItem).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool clsFSO::Folder_Exist(const QString& strFolder) const {
    // Only one trailing separator is removed, so "/a//" is tested as "/a/", which stat still
    // accepts.
    QString folder = Remove_Trailing_Slash(strFolder);
    // The root loses its only separator; it is still the root folder.
    if (folder.isEmpty() && trimBlanks(strFolder) == QLatin1String("/"))
        folder = QStringLiteral("/");
    return !folder.isEmpty() && isFolder(folder);
}

QStringList clsFSO::Available_Drives() const {
    QStringList drives;
    for (const fsutil::MountEntry& entry : fsutil::readMountTable()) {
        // Mount points keep the table's order; a point mounted twice is listed once, at its first
        // place.
        if (fsutil::isPseudoFileSystem(entry.fsType) || drives.contains(entry.mountPoint)) continue;
        // Single files bound into place (as containers do) are no drives.
        if (!isFolder(entry.mountPoint)) continue;
        drives << entry.mountPoint;
    }
    return drives;
}

bool clsFSO::IsThisRestricted(const QString& folder) const {
    const QString trimmed = trimBlanks(folder);
    // A true result means the folder cannot be written; blank input is treated that way.
    if (trimmed.isEmpty()) return true;
    // The probe gets a name of its own, created exclusively: an existing file (or a link planted
    // under the probe's name) is never opened, overwritten or removed.
    QByteArray probe =
        QFile::encodeName(Add_Trailing_Slash(trimmed) + QStringLiteral("_TestXXXXXX.$$$"));
    // The suffix length 4 covers ".$$$", so mkstemps replaces only the six X's before it.
    const int fd = ::mkstemps(probe.data(), 4);
    if (fd < 0) return true;
    bool written = ::write(fd, "X\n", 2) == 2;
    written = (::close(fd) == 0) && written;
    if (written) {
        // The reopen in append mode also checks that an existing file can be extended. O_NOFOLLOW
        // refuses a link swapped in under the probe's name.
        const int appendFd =
            ::open(probe.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        written = appendFd >= 0 && ::write(appendFd, "ABC\n", 4) == 4;
        if (appendFd >= 0) written = (::close(appendFd) == 0) && written;
    }
    const bool removed = ::unlink(probe.constData()) == 0;
    // The folder counts as writable only when the create, both writes, both closes and the removal
    // all succeed.
    return !(written && removed);
}

bool clsFSO::Get_FileInfo(const QString& strFilename) {
    // On any failure record_ keeps the previous file's values.
    if (trimBlanks(strFilename).isEmpty()) return false;
    struct stat st;
    // stat follows links, so a link to a regular file is accepted. Its attributes below are still
    // read with lstat and come out as "Alias".
    if (::stat(local(strFilename).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const QString path = QDir::cleanPath(QFileInfo(strFilename).absoluteFilePath());
    const QFileInfo info(path);
    const auto mount = fsutil::mountHolding(path);
    record_.Drive = mount ? mount->mountPoint : QString();
    record_.Path = path;
    record_.ParentFolder = Get_Path(path);
    record_.Size = QString::number(qint64(st.st_size));
    // By name only: reading the contents would change the access date reported below.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    record_.Type = type.comment().isEmpty() ? type.name() : type.comment();
    record_.Extension = Get_Extension(path);
    record_.DateLastAccessed = dateText(info.lastRead());
    record_.DateLastModified = dateText(info.lastModified());
    const QDateTime born = info.birthTime();
    // When the file system gives no birth time, the modification time is used as the creation
    // date.
    record_.DateCreated = dateText(born.isValid() ? born : info.lastModified());
    record_.Attributes = Attribute_String(attributeValue(path));
    return true;
}

QString clsFSO::Attribute_String(qint32 lngValue) {
    // Only the sums listed have a text; any other sum, such as 22 or 65, gives an empty text.
    switch (lngValue) {
        case 1:
            return QStringLiteral("R");
        case 2:
            return QStringLiteral("H");
        case 3:
            return QStringLiteral("RH");
        case 4:
            return QStringLiteral("S");
        case 5:
            return QStringLiteral("RS");
        case 6:
            return QStringLiteral("HS");
        case 7:
            return QStringLiteral("RHS");
        case 8:
            return QStringLiteral("V");
        case 16:
            return QStringLiteral("D");
        case 17:
            return QStringLiteral("DR");
        case 18:
            return QStringLiteral("DH");
        case 19:
            return QStringLiteral("DRH");
        case 20:
            return QStringLiteral("DS");
        case 23:
            return QStringLiteral("DRHS");
        case 32:
            return QStringLiteral("A");
        case 33:
            return QStringLiteral("RA");
        case 34:
            return QStringLiteral("HA");
        case 35:
            return QStringLiteral("RHA");
        case 36:
            return QStringLiteral("SA");
        case 48:
            return QStringLiteral("DA");
        case 49:
            return QStringLiteral("DRA");
        case 50:
            return QStringLiteral("DHA");
        case 51:
            return QStringLiteral("DRHA");
        case 52:
            return QStringLiteral("DSA");
        case 53:
            return QStringLiteral("DRSA");
        case 54:
            return QStringLiteral("DHSA");
        case 55:
            return QStringLiteral("DRHSA");
        case 64:
            return QStringLiteral("Alias");
        default:
            return {};
    }
}

bool clsFSO::Move_File(const QString& strSource, const QString& strTarget) {
    return transfer(Transfer::Move, strSource, strTarget);
}

bool clsFSO::Copy_File(const QString& strSource, const QString& strTarget) {
    return transfer(Transfer::Copy, strSource, strTarget);
}

// Every failure path sets ec and leaves the lambda, so a single place builds the dialog.
bool clsFSO::transfer(Transfer kind, const QString& strSource, const QString& strTarget) {
    const std::string source = local(strSource);
    const std::string target = local(strTarget);
    std::error_code ec;
    [&] {
        // The source's attributes are read first: a missing source fails before the target
        // is touched.
        struct stat sourceSt;
        if (::stat(source.c_str(), &sourceSt) != 0) {
            ec = lastError();
            return;
        }
        const bool readOnly = !(sourceSt.st_mode & S_IWUSR);
        // An existing file at the target goes first (a link there is removed as a link). The
        // source itself, reached under another name, stays.
        struct stat targetLst;
        if (::lstat(target.c_str(), &targetLst) == 0) {
            struct stat targetSt;
            const bool reachable = ::stat(target.c_str(), &targetSt) == 0;
            // Without this check, a target that is the source under another name, such as a hard
            // link, would be unlinked, and a copy would then have nothing to read.
            const bool sameFile = reachable && targetSt.st_dev == sourceSt.st_dev &&
                                  targetSt.st_ino == sourceSt.st_ino;
            if (S_ISLNK(targetLst.st_mode)) {
                // A link pointing at a folder is kept; rename or copy then fails on the folder and
                // reports it.
                if ((!reachable || !S_ISDIR(targetSt.st_mode)) && ::unlink(target.c_str()) != 0) {
                    ec = lastError();
                    return;
                }
            } else if (!S_ISDIR(targetLst.st_mode) && !sameFile) {
                if ((ec = setReadOnly(strTarget, false))) return;
                if (::unlink(target.c_str()) != 0) {
                    ec = lastError();
                    return;
                }
            }
        }
        if (kind == Transfer::Move) {
            if (::rename(source.c_str(), target.c_str()) != 0) {
                // EXDEV means the two paths are on different file systems, where rename cannot
                // work.
                if (errno != EXDEV) {
                    ec = lastError();
                    return;
                }
                // Another file system: copy, then remove the source.
                fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
                if (ec) return;
                if (::unlink(source.c_str()) != 0) {
                    ec = lastError();
                    return;
                }
            }
        } else {
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
            if (ec) return;
        }
        // The target gets the source's read-only state: a source without owner write gives a
        // read-only target.
        ec = setReadOnly(strTarget, readOnly);
    }();
    if (!ec) return true;
    const bool move = kind == Transfer::Move;
    ui_.message(errorHead(ec) + kCrLf + kCrLf +
                    (move ? QStringLiteral("Error while moving a file")
                          : QStringLiteral("Error while copying a file")) +
                    kCrLf + kCrLf + QStringLiteral("FROM: ") + strSource + kCrLf +
                    QStringLiteral("TO: ") + strTarget,
                move ? platform::BoxIcon::Information : platform::BoxIcon::Exclamation,
                platform::BoxButtons::Ok,
                move ? QStringLiteral("Errors detected") : QStringLiteral("Error Detected"));
    return false;
}

bool clsFSO::DelTree32(const QString& strPath) {
    std::error_code ec;
    const QString path = stripSeparators(strPath);
    if (path.isEmpty()) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (path == QLatin1String("/")) {
        // Removing the root is refused with a busy error, shown in the dialog like any other
        // failure.
        ec = std::make_error_code(std::errc::device_or_resource_busy);
    } else {
        // "/tmp/x/" gives parent "/tmp" and name "x". A bare "x" has no parent, so it is resolved
        // from the current working folder through AT_FDCWD.
        const QString parent = Get_Path(path);
        const std::string name = local(Get_Filename(path));
        const int parentFd =
            parent.isEmpty() ? AT_FDCWD
                             : ::open(local(parent).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        // AT_FDCWD is negative, so it has to be told apart from a failed open.
        if (parentFd < 0 && parentFd != AT_FDCWD) {
            ec = lastError();
        } else if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ec = lastError();
        } else if (S_ISLNK(st.st_mode)) {
            // A link named as the folder is removed as a link; what it points at stays.
            if (::unlinkat(parentFd, name.c_str(), 0) != 0) ec = lastError();
        } else if (!S_ISDIR(st.st_mode)) {
            // A regular file given as the path is not removed; the failure is reported as "not a
            // directory".
            ec = std::make_error_code(std::errc::not_a_directory);
        } else {
            ec = removeTree(parentFd, name);
        }
        if (parentFd >= 0) ::close(parentFd);
    }
    if (!ec) return true;
    ui_.message(errorHead(ec) + kCrLf + kCrLf + QStringLiteral("Error while deleting path ") +
                    kCrLf + strPath,
                platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                QStringLiteral("Error Detected"));
    return false;
}

QString clsFSO::Add_Trailing_Slash(const QString& strPath) {
    // Blanks are trimmed first, so "  /a " gives "/a/".
    const QString path = trimBlanks(strPath);
    return path.endsWith(QChar('/')) ? path : path + QChar('/');
}

QString clsFSO::Remove_Trailing_Slash(const QString& strPath) {
    QString path = trimBlanks(strPath);
    // Only one separator is removed: "/a//" gives "/a/", and "/" gives an empty text.
    if (path.endsWith(QChar('/'))) path.chop(1);
    return path;
}

QStringList clsFSO::TextSearch(const QString& strPath, const QString& strText) const {
    QStringList found;
    // Only the folder's own files are searched, not its subfolders. FsoError from reading a folder
    // or a file goes to the caller.
    for (const QString& file : readFolder(strPath).files) {
        // Bytes are decoded as Windows-1252 before the case-insensitive search.
        if (platform::fromWindows1252(readWhole(file)).contains(strText, Qt::CaseInsensitive))
            found << file;
    }
    // With no match, the result holds two entries, "N/A" and an empty text, never an empty list.
    if (found.isEmpty()) return {QStringLiteral("N/A"), QString()};
    return found;
}

// Modes: 1 sums file sizes in bytes; 2, 3 and 4 count files last accessed, modified or created on
// or after the given day. Mode 1 takes a filter, and the other modes take a date. The result is
// the total as integer text.
QString clsFSO::Get_Totals(const QString& folder, qint16 mode, const QString& filterOrDate,
                           bool recurse) {
    double total = 0;
    if (mode < 1 || mode > 4 || trimBlanks(folder).isEmpty()) return QStringLiteral("0");
    QDate since;
    if (mode > 1) {
        // A date is given as day/month/year, as in "5/3/2020".
        since = QDate::fromString(trimBlanks(filterOrDate), QStringLiteral("d/M/yyyy"));
        if (!since.isValid()) {
            ui_.message(QStringLiteral("An invalid date was passed."),
                        platform::BoxIcon::Information, platform::BoxButtons::Ok,
                        QStringLiteral("Invalid date format"));
            return QStringLiteral("0");
        }
    }
    QString current;
    try {
        // The paths are kept apart as a list, so that a name holding ";" stays whole.
        QStringList files;
        // The same text also goes as the filter, so in modes 2 to 4 a date with no '*' makes every
        // file count.
        listFiles(folder, recurse, filterOrDate, files);
        for (const QString& file : files) {
            current = file;
            if (trimBlanks(file).isEmpty()) break;
            if (!Get_FileInfo(file)) continue;
            if (mode == 1) {
                // Sizes are summed as double so that very large totals do not overflow.
                total += record_.Size.toDouble();
            } else {
                const QString& stamp = mode == 2   ? record_.DateLastAccessed
                                       : mode == 3 ? record_.DateLastModified
                                                   : record_.DateCreated;
                const QDate day = QDate::fromString(stamp.section(QChar(' '), 0, 0),
                                                    QStringLiteral("dd/MM/yyyy"));
                // The date text comes from dateText, so only its day part matters; a file from
                // exactly that day counts.
                if (!day.isValid() || day < since) continue;
                total += 1;
            }
            // Emitted only for files that were counted, with the running total.
            emit Total_Updated(total, file);
        }
    } catch (const FsoError& error) {
        // The dialog shows the last record filled by Get_FileInfo, which may belong to an earlier
        // file than `current`.
        QString size = record_.Size;
        if (!size.isEmpty()) {
            QLocale locale;
            // Group separators are forced on, so 1234567 shows as "1,234,567" in an English
            // locale.
            locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
            size = locale.toString(qint64(size.toDouble()));
        }
        ui_.message(QStringLiteral("Error: %1  %2").arg(error.number()).arg(error.description()) +
                        kCrLf + kCrLf + QStringLiteral("File: ") + current + kCrLf +
                        QStringLiteral("Size: ") + size + kCrLf + QStringLiteral("Created:  ") +
                        record_.DateCreated + kCrLf + QStringLiteral("Modified: ") +
                        record_.DateLastModified + kCrLf + QStringLiteral("Accessed: ") +
                        record_.DateLastAccessed,
                    platform::BoxIcon::Information, platform::BoxButtons::Ok,
                    QStringLiteral("Errors detected"));
        return QStringLiteral("0");
    }
    return QString::number(total, 'f', 0);
}

QString clsFSO::Get_FileList(const QString& folder, bool recurse, const QString& filter) {
    QStringList files;
    listFiles(folder, recurse, filter, files);
    QString list;
    // Every path, the last one included, is followed by ';'; an empty folder gives an empty text.
    for (const QString& file : files) list += file + QChar(';');
    return list;
}

void clsFSO::listFiles(const QString& folder, bool recurse, const QString& filter,
                       QStringList& out) {
    // "*.*" or any filter without '*' lists every file. "*.TXT" keeps files whose extension is
    // "txt" in any case.
    const bool allFiles = filter == QLatin1String("*.*") || !filter.contains(QChar('*'));
    const QString extension = Get_Extension(filter);
    const FolderContents contents = readFolder(folder);
    for (const QString& file : contents.files) {
        // Handles pending events for each file, so the interface stays live during long listings;
        // slots run from here can call back into this object.
        QCoreApplication::processEvents();
        if (allFiles) {
            out << file;
        } else if (Get_Extension(file).compare(extension, Qt::CaseInsensitive) == 0) {
            out << file;
            // count_ is never reset here, so the numbers sent by File_Found keep rising across
            // calls; in all-files mode nothing is counted or signalled.
            count_ += 1;
            emit File_Found(count_, file);
        }
    }
    if (!recurse) return;
    // Folders reached through links are not in the list, so the recursion only goes down real
    // folders.
    for (const QString& sub : contents.folders) listFiles(sub, recurse, filter, out);
}

QString clsFSO::Get_DirList(const QString& strPath) const {
    QString list;
    for (const QString& sub : readFolder(strPath).folders) {
        QCoreApplication::processEvents();
        list += sub + QChar(';');
    }
    // Unlike Get_FileList, the last ';' is removed.
    if (list.endsWith(QChar(';'))) list.chop(1);
    return list;
}

QString clsFSO::Create_Tmp_Filename(QString& strTmpFolder) {
    // A blank folder is replaced, and the caller's variable receives the temporary folder with a
    // trailing separator.
    if (trimBlanks(strTmpFolder).isEmpty())
        strTmpFolder = Add_Trailing_Slash(Remove_Nulls(QDir::tempPath()));
    // Create_Tmp_Name(4) gives "_" plus three characters, so names look like "_ab3" + six random
    // characters + ".tmp".
    const QString prefix = Create_Tmp_Name(4);
    QByteArray name =
        QFile::encodeName(Add_Trailing_Slash(strTmpFolder) + prefix + QStringLiteral("XXXXXX.tmp"));
    // mkstemps creates the file empty under a new name and keeps the ".tmp" suffix. The file is
    // left in place for the caller, and an empty text means the creation failed.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return {};
    ::close(fd);
    return Remove_Nulls(QFile::decodeName(name));
}

QString clsFSO::Create_Tmp_Filename() {
    QString folder;
    return Create_Tmp_Filename(folder);
}

QString clsFSO::Create_Tmp_Folder() {
    const QString parent = Add_Trailing_Slash(Remove_Nulls(QDir::tempPath()));
    // A folder that is already there belongs to someone else: draw another name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = Remove_Trailing_Slash(parent + Create_Tmp_Name(8));
        // Mode 0700 leaves the folder open to its owner only. Any failure other than an existing
        // name throws at once.
        if (::mkdir(local(folder).c_str(), 0700) == 0) return folder + QChar('/');
        if (errno != EEXIST) {
            const std::error_code ec = lastError();
            throw FsoError(ec.value(), errorText(ec));
        }
    }
    // After 100 names that were all taken, the call throws FsoError.
    const std::error_code ec = std::make_error_code(std::errc::file_exists);
    throw FsoError(ec.value(), errorText(ec));
}

QString clsFSO::Remove_Nulls(const QString& strInput) {
    return qv::CortaNulo(strInput);
}

QString clsFSO::Create_Tmp_Name(qint16 intLength) {
    if (intLength < 1) return {};
    // The length includes the leading "_", so a length of 1 gives only "_".
    QString name = QStringLiteral("_");
    while (name.size() < intLength) {
        // A float draw may round up to the upper bound itself; the rule stops at 121.
        int code = std::min(int(Rnd2(48, 122)), 121);
        // Draws that fall between the digits and the letters, or between the capital and small
        // letters, are moved 7 up: 60 becomes 67 and 93 becomes 100, both letters.
        if ((code >= 58 && code <= 64) || (code >= 91 && code <= 96)) code += 7;
        name += QChar(code);
    }
    // Lowercasing makes the capitals small, so the name holds only "_", digits and small letters.
    return name.toLower();
}

float clsFSO::Rnd2(float low, float high) {
    QCoreApplication::processEvents();
    // One generator for the whole program, seeded once from the system's random source.
    const double r = QRandomGenerator::global()->generateDouble();
    // The double result lies in [low, high), but converting it to float can round it up to high
    // itself.
    return float(double(low) + r * (double(high) - double(low)));
}

QString clsFSO::BrowseForFolder(QWidget* frm, const QString& strPrompt) {
    // Whatever the folder dialog returns is cut at its first NUL character.
    return Remove_Nulls(ui_.folderName(frm, strPrompt, QString()));
}

QString clsFSO::Shrink_2_Fit(const QString& strPath_to_Resize, qint16 intMaxLen) {
    QString s = trimBlanks(strPath_to_Resize);
    // Paths that fit, and relative paths, come back trimmed but otherwise whole.
    if (s.size() <= intMaxLen || !s.startsWith(QChar('/'))) return s;
    // The root separator is the head's only folder: "/" + "...".
    const qsizetype p = 1;
    const QString head = s.left(p) + QStringLiteral("...");
    // The limit leaves room for "/...": with intMaxLen 15 it is 11.
    const qsizetype limit = intMaxLen - (p + 3);
    bool cut = false;
    // Leading folders are dropped one at a time. "/home/user/docs/report.txt" (26 characters) with
    // a maximum of 15 goes to "/user/docs/report.txt" (21), then "/docs/report.txt" (16), then
    // "/report.txt" (11), giving "/.../report.txt". A last part longer than the limit ends the
    // loop with the result still over the maximum.
    for (;;) {
        const qsizetype next = s.indexOf(QChar('/'), p);
        if (next < 0) break;
        s = s.mid(next);
        cut = true;
        if (s.size() <= limit) break;
    }
    // With no folder to leave out, the path is shown whole.
    return cut ? head + s : s;
}

bool clsFSO::Get_Disk_Space(const QString& drive, double& total, double& free, double& used) const {
    total = free = used = 0;
    if (trimBlanks(drive).isEmpty()) return false;
    const auto mount = fsutil::mountHolding(drive);
    if (!mount) return false;
    struct statvfs vfs;
    // The statvfs call goes to the mount point found for the path, so any path on a drive gives
    // the figures of that whole drive.
    if (::statvfs(local(mount->mountPoint).c_str(), &vfs) != 0) return false;
    total = double(vfs.f_blocks) * double(vfs.f_frsize);
    // f_bfree also counts blocks kept back for the superuser, so "free" can exceed what an
    // ordinary user may write.
    free = double(vfs.f_bfree) * double(vfs.f_frsize);
    used = total - free;
    return true;
}

}  // namespace qv
