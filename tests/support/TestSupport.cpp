#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

QByteArray readBytes(const QString& path) {
    QFile file(path);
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
    if (had_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

std::optional<PgServer> pgServer() {
    const QString host = qEnvironmentVariable("QV_TEST_PG_HOST");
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
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        ::_exit(probe() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

bool underCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

}  // namespace testing_support
