/*
 * Builds, runs and tears down a PostgreSQL cluster owned by one test. start() checks for the
 * tools, creates the data and socket folders, runs initdb and picks a loopback port, then resume()
 * launches the server through pg_ctl. stop() and signalAll() let a test take the server down or
 * freeze it, and resume() brings it back on the port kept in port_. Every tool runs through run(),
 * which switches to the postgres user under root.
 */
#pragma once
// A private PostgreSQL 15 server for tests that stop, freeze or resume it: a throwaway cluster in
// a temporary folder on a free loopback port, trusting loopback, run as the "postgres" user when
// the tests run as root. Nothing of it touches the shared test server.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

// A throwaway server in a temporary folder, trusted on loopback.
class PrivateServer {
public:
    bool start() {
        if (!QFile::exists(bin() + "/initdb") || !dir_.isValid()) return false;
        QFile::setPermissions(dir_.path(), QFile::Permissions(0x7755));
        QDir().mkpath(dir_.path() + "/data");
        QDir().mkpath(dir_.path() + "/sock");
        // Under root, run() executes the tools as postgres, so that user must own the folders they
        // write.
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg) return false;
            for (const char* sub : {"/data", "/sock"})
                if (::chown(QFile::encodeName(dir_.path() + sub).constData(), pg->pw_uid,
                            pg->pw_gid) != 0)
                    return false;
        }
        // Trust authentication lets connectionString() connect as postgres without a password.
        if (!run("initdb", {"-D", dir_.path() + "/data", "-U", "postgres", "--auth=trust", "-E",
                            "UTF8", "--locale=C.UTF-8"}))
            return false;
        port_ = freePort();
        // freePort() gives 0 when it cannot get a port, which makes start() fail without launching
        // anything.
        return port_ != 0 && resume();
    }

    // Starts the stopped server again on the same port.
    bool resume() {
        return run("pg_ctl",
                   {"-D", dir_.path() + "/data", "-w", "-l", dir_.path() + "/sock/log", "-o",
                    QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1")
                        .arg(port_)
                        .arg(dir_.path() + "/sock"),
                    "start"});
    }

    bool stop(const char* mode) {
        return run("pg_ctl", {"-D", dir_.path() + "/data", "-m", mode, "-w", "stop"});
    }

    // Sends the signal to the server and every process it started.
    void signalAll(int signal) {
        QFile pidFile(dir_.path() + "/data/postmaster.pid");
        if (!pidFile.open(QIODevice::ReadOnly)) return;
        // The first line of postmaster.pid holds the server's process id.
        const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toInt());
        if (postmaster <= 0) return;
        const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
        for (const QString& entry : entries) {
            bool ok = false;
            const pid_t pid = pid_t(entry.toInt(&ok));
            if (!ok) continue;
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = stat.readAll();
            // A stat line reads like "1234 (postgres) S 1000 ...": the text after the last ')' and
            // its space splits into "S", "1000", ..., so fields[1] is the parent id. The last ')'
            // is used because the name in parentheses may hold one itself. Only direct children of
            // the postmaster match.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toInt() == postmaster) ::kill(pid, signal);
        }
        ::kill(postmaster, signal);
    }

    QString connectionString(int commandTimeout = 2, const QString& password = {}) const {
        QString text = QStringLiteral(
                           "Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=postgres;"
                           "User ID=postgres;Connect Timeout=2;Command Timeout=%2")
                           .arg(port_)
                           .arg(commandTimeout);
        if (!password.isEmpty()) text += QStringLiteral(";Password=") + password;
        return text;
    }

    // The same server through the PostgreSQL ODBC driver.
    QString odbcString() const {
        return QStringLiteral(
                   "Provider=ODBC;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;"
                   "Database=postgres;Uid=postgres;Connect Timeout=2;Command Timeout=2")
            .arg(port_);
    }

    // SIGCONT comes first, so a server a test froze can act on the immediate stop. The body runs
    // before dir_ is destroyed, so the server is down before its folder goes.
    ~PrivateServer() {
        signalAll(SIGCONT);
        stop("immediate");
    }

    quint16 port() const { return port_; }

    // Binding to port 0 on loopback lets the kernel choose a free port, which getsockname reads
    // back; any failure yields 0.
    static quint16 freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        quint16 port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0) ::close(fd);
        return port;
    }

private:
    static QString bin() { return QStringLiteral("/usr/lib/postgresql/15/bin"); }

    bool run(const QString& program, const QStringList& arguments) {
        QProcess p;
        if (::geteuid() == 0)
            p.start("runuser",
                    QStringList{"-u", "postgres", "--", bin() + "/" + program} + arguments);
        else
            p.start(bin() + "/" + program, arguments);
        // True only when the tool ends within 60 seconds with exit code 0; a crash or a timeout
        // counts as failure.
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QTemporaryDir dir_;
    quint16 port_ = 0;
};

}  // namespace testing_support
