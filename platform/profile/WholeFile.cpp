#include "platform/profile/WholeFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Writes every byte, through interruptions. 0 or the errno.
int writeAll(int fd, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// Links the new file (unless it has its name already) beside the target and renames it over the
// target. Both calls run in a child made for them alone (vfork: the child borrows this process's
// memory while this thread waits): a kill of this process between the two calls would leave the
// link behind, and the child, which that kill does not reach, completes both. Nothing is allocated
// in the child. 0 or the errno.
int linkAndRename(int fd, bool named, const char* temporary, const char* target) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    // No signal handler may run in the child, which shares this process's memory: signals wait
    // until it has ended (the child inherits the blocked set).
    sigset_t all, before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t child = ::vfork();
    const int forkError = errno;
    if (child != 0) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (child < 0) return forkError;
    if (child == 0) {
        // The unnamed file gets its name: directly where allowed, else through its /proc entry.
        if (!named && ::linkat(fd, "", AT_FDCWD, temporary, AT_EMPTY_PATH) != 0 &&
            ::linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) != 0)
            ::_exit(errno);
        if (::rename(temporary, target) != 0) {
            const int error = errno;
            ::unlink(temporary);
            ::_exit(error);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return errno;
    return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

// A symbolic link is written through, to the file it names.
QString writtenPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

}  // namespace

int openRegular(const QByteArray& path, int flags, mode_t mode) {
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readRegularFile(const QString& path, QByteArray& bytes) {
    const int fd = openRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0) return false;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    bytes.clear();
    if (::fstat(fd, &st) == 0) bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.append(buffer, n);
    }
}

int writeInPlace(const QString& path, QByteArrayView bytes) {
    const int fd = openRegular(QFile::encodeName(path), O_WRONLY);
    if (fd < 0) return errno;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (const int error = writeAll(fd, bytes)) return error;
    if (::ftruncate(fd, bytes.size()) != 0 || ::fdatasync(fd) != 0) return errno;
    return 0;
}

int lockRegularFile(const QByteArray& path, mode_t mode) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = openRegular(path, O_RDONLY | O_CREAT, mode);
        if (fd < 0) return -1;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.hasExpired(30000)) {
                ::close(fd);
                return -1;
            }
            ::usleep(500);
        }
        struct stat held {
        }, there{};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &there) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino)
            return fd;
        ::close(fd);
    }
}

QString replacementName(const QString& path) {
    return path + QStringLiteral(".new~");
}

int replaceFile(const QString& path, QByteArrayView bytes) {
    const QString real = writtenPath(path);
    const QByteArray target = QFile::encodeName(real);
    const QByteArray temporary = QFile::encodeName(replacementName(real));
    const qsizetype slash = real.lastIndexOf(QChar('/'));
    const QByteArray folder =
        slash < 0 ? QByteArray(".")
                  : QFile::encodeName(slash == 0 ? QStringLiteral("/") : real.left(slash));

    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    ::unlink(temporary.constData());  // left by a replacement that was killed

    bool named = false;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file system without unnamed files: the fixed name at once.
        if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        named = true;
    }
    bool linked = named;  // a name to remove on failure
    const auto cleanUp = qScopeGuard([&] {
        if (linked) ::unlink(temporary.constData());
        ::close(fd);
    });
    if (existed) {
        // The owner where allowed (root; anyone else becomes the owner of the new file), then
        // the permission bits.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
    }
    if (const int error = writeAll(fd, bytes)) return error;
    if (::fdatasync(fd) != 0) return errno;
    linked = false;  // from here on the child removes what it linked, or renames it away
    return linkAndRename(fd, named, temporary.constData(), target.constData());
}

}  // namespace platform
