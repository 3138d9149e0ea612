/*
 * Implements the shared test helpers: byte reads and writes, a scoped environment override, the
 * shared server read from QV_TEST_PG_* variables, and ways of running code in forked children.
 * asUnprivileged and inChildWithin get a bool back from the child's exit code, 1 for true and 0
 * for false, read through waitpid; a failed fork gives an empty optional.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <csignal>
#include <random>

#include <QScopeGuard>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
}

ScopedEnv::~ScopedEnv() {
    // Unsetting when there was no variable keeps an unset variable from coming back as an empty
    // one.
    if (had_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

std::optional<PgServer> pgServer() {
    const QString host = qEnvironmentVariable("QV_TEST_PG_HOST");
    // An empty or unset host means no server; a missing or unparsable port reads as 0.
    if (host.isEmpty()) return std::nullopt;
    return PgServer{host, qEnvironmentVariableIntValue("QV_TEST_PG_PORT"),
                    qEnvironmentVariable("QV_TEST_PG_USER"),
                    qEnvironmentVariable("QV_TEST_PG_PASSWORD"),
                    qEnvironmentVariable("QV_TEST_PG_DATABASE")};
}

namespace {
void chownTree(const QString& root, uid_t uid, gid_t gid) {
    const std::string top = QFile::encodeName(root).toStdString();
    ::lchown(top.c_str(), uid, gid);
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top, ec))
        ::lchown(entry.path().c_str(), uid, gid);
}
}  // namespace

std::optional<bool> asUnprivileged(const std::function<bool()>& probe, const QString& handOver) {
    if (::geteuid() != 0) return probe();
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    chownTree(handOver, uid, gid);
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // Groups first, then gid, then uid: once the uid is dropped, the process can no longer
        // change its groups. Exit code 3 marks a failed switch, which the parent turns into an
        // empty result.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        ::_exit(probe() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

std::optional<bool> inChildWithin(const std::function<bool()>& work, int ms) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    // _exit skips the exit handlers and static destructors the child inherited from the parent.
    if (child == 0) ::_exit(work() ? 1 : 0);
    int status = 0;
    // The loop polls every 5 ms: with ms = 100 the child is checked at 0, 5, ..., 100 ms, 21
    // times, before it is killed. A child that ended abnormally gives false.
    for (int waited = 0; waited <= ms; waited += 5) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 1;
        ::usleep(5000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

int killAtRandom(const std::function<void()>& writeForever, const std::function<bool()>& check,
                 int kills, int maxDelayUs) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay(0, maxDelayUs);
    // Orphans of a killed writer (helpers it started) become our children, to be waited for.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The guard turns subreaper mode off on every return, the early ones included.
    const auto notReaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
    for (int i = 0; i < kills; ++i) {
        const pid_t child = ::fork();
        if (child < 0) return i;
        if (child == 0) {
            writeForever();
            ::_exit(0);
        }
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // waitpid(-1) collects the killed writer and every orphan reparented here until none is
        // left. This is why the program must have no other children: the loop would wait for them
        // too.
        while (::waitpid(-1, &status, 0) > 0) {
        }
        if (!check()) return i;
    }
    return kills;
}

bool underCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

}  // namespace testing_support
