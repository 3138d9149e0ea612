// A PostgreSQL server that goes away or stops answering in the middle of a session: every command
// ends within its bound with the lost-connection or time-out number and a description, and a new
// connection works once the server is back. The server is a private one that this test starts
// (as the "postgres" user when the tests run as root), so stopping and freezing it touches no
// other test.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform::db;

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin");

struct Failure {
    qint32 number = 0;
    QString description;
    qint64 ms = 0;
};

Failure failureOf(const std::function<void()>& call) {
    QElapsedTimer timer;
    timer.start();
    try {
        call();
    } catch (const Error& e) {
        return {e.number(), e.description(), timer.elapsed()};
    }
    return {0, {}, timer.elapsed()};
}

// A throwaway server in a temporary folder, trusted on loopback.
class PrivateServer {
public:
    bool start() {
        if (!QFile::exists(kBin + "/initdb") || !dir_.isValid()) return false;
        QFile::setPermissions(dir_.path(), QFile::Permissions(0x7755));
        QDir().mkpath(dir_.path() + "/data");
        QDir().mkpath(dir_.path() + "/sock");
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg) return false;
            for (const char* sub : {"/data", "/sock"})
                if (::chown(QFile::encodeName(dir_.path() + sub).constData(), pg->pw_uid,
                            pg->pw_gid) != 0)
                    return false;
        }
        if (!run("initdb", {"-D", dir_.path() + "/data", "-U", "postgres", "--auth=trust", "-E",
                            "UTF8", "--locale=C.UTF-8"}))
            return false;
        port_ = freePort();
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

    ~PrivateServer() {
        signalAll(SIGCONT);
        stop("immediate");
    }

private:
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

    bool run(const QString& program, const QStringList& arguments) {
        QProcess p;
        if (::geteuid() == 0)
            p.start("runuser",
                    QStringList{"-u", "postgres", "--", kBin + "/" + program} + arguments);
        else
            p.start(kBin + "/" + program, arguments);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QTemporaryDir dir_;
    quint16 port_ = 0;
};

class OnPrivateServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PrivateServer>();
        if (!server->start()) server.reset();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!server) {
            if (testing_support::underCi()) FAIL() << "cannot start a private PostgreSQL server";
            GTEST_SKIP() << "cannot start a private PostgreSQL server";
        }
    }

    // After the server is back, a new connection works.
    static void expectNewConnectionWorks() {
        Connection fresh;
        ASSERT_NO_THROW(fresh.open(server->connectionString()));
        Recordset rs;
        rs.open("SELECT 1 AS um", fresh);
        EXPECT_EQ(rs.field("um").text(), "1");
    }

    static std::unique_ptr<PrivateServer> server;
};

std::unique_ptr<PrivateServer> OnPrivateServer::server;

// Bounds: Command Timeout 2 s plus the 2 s given to the cancel request; the connection's own
// limit of 2 s (libpq takes no less).
constexpr qint64 kCommandBoundMs = 4000 + 1500;
constexpr qint64 kConnectBoundMs = 2000 + 1500;

// On the server's own protocol and through its ODBC driver alike.
TEST_F(OnPrivateServer, StoppedMidSessionIsALostConnectionOnEveryLaterCommand) {
    for (const char* mode : {"fast", "immediate"})
        for (const QString& text : {server->connectionString(), server->odbcString()}) {
            SCOPED_TRACE(std::string(mode) + " " + text.left(15).toStdString());
            Connection cn;
            cn.open(text);
            cn.execute("SELECT 1");
            ASSERT_TRUE(server->stop(mode));
            const Failure first = failureOf([&] { cn.execute("SELECT 1"); });
            EXPECT_EQ(first.number, errors::ConnectionLost) << first.description.toStdString();
            EXPECT_FALSE(first.description.isEmpty());
            EXPECT_LT(first.ms, kCommandBoundMs);
            Recordset rs;
            const Failure later = failureOf([&] { rs.open("SELECT 1", cn); });
            EXPECT_EQ(later.number, errors::ConnectionLost);
            EXPECT_EQ(later.description, first.description);
            EXPECT_LT(later.ms, 100);
            const Failure opening = failureOf([&] { Connection().open(text); });
            EXPECT_EQ(opening.number, errors::CannotConnect);
            EXPECT_FALSE(opening.description.isEmpty());
            ASSERT_TRUE(server->resume());
            expectNewConnectionWorks();
        }
}

TEST_F(OnPrivateServer, FrozenServerTimesOutThenTheConnectionIsLost) {
    Connection cn;
    cn.open(server->connectionString());
    server->signalAll(SIGSTOP);
    const Failure command = failureOf([&] { cn.execute("SELECT 1"); });
    const Failure later = failureOf([&] { cn.execute("SELECT 1"); });
    const Failure opening = failureOf([&] { Connection().open(server->connectionString()); });
    server->signalAll(SIGCONT);

    EXPECT_EQ(command.number, errors::CommandTimeout) << command.description.toStdString();
    EXPECT_FALSE(command.description.isEmpty());
    EXPECT_GE(command.ms, 2000);
    EXPECT_LT(command.ms, kCommandBoundMs);
    EXPECT_EQ(later.number, errors::ConnectionLost) << later.description.toStdString();
    EXPECT_FALSE(later.description.isEmpty());
    EXPECT_LT(later.ms, 100);
    EXPECT_EQ(opening.number, errors::CannotConnect) << opening.description.toStdString();
    EXPECT_FALSE(opening.description.isEmpty());
    EXPECT_LT(opening.ms, kConnectBoundMs);
    expectNewConnectionWorks();
}

// A server that is busy, not gone: the command is cancelled at its bound and the connection
// serves the next one.
// (Through ODBC the driver keeps the bound with the server's statement_timeout.)
TEST_F(OnPrivateServer, SlowCommandIsCancelledAndTheConnectionGoesOn) {
    for (const QString& text : {server->connectionString(), server->odbcString()}) {
        SCOPED_TRACE(text.left(15).toStdString());
        Connection cn;
        cn.open(text);
        const Failure slow = failureOf([&] { cn.execute("SELECT pg_sleep(30)"); });
        EXPECT_EQ(slow.number, errors::CommandTimeout) << slow.description.toStdString();
        EXPECT_FALSE(slow.description.isEmpty());
        EXPECT_LT(slow.ms, kCommandBoundMs);
        Recordset rs;
        rs.open("SELECT 2 AS dois", cn);
        EXPECT_EQ(rs.field("dois").text(), "2");
    }

    // Command Timeout=0 waits as long as the command takes.
    Connection patient;
    patient.open(server->connectionString(0));
    EXPECT_NO_THROW(patient.execute("SELECT pg_sleep(2.5)"));
}

// The server trusts every password, so a command can quote one of any length: each is masked
// where it stands apart, and only there.
TEST_F(OnPrivateServer, PasswordsOfAnyLengthAreMasked) {
    for (const QString password : {"k", "ab", "xyz", "Segredo9"}) {
        Connection cn;
        cn.open(server->connectionString(2, password));
        const Failure quoted = failureOf([&] {
            Recordset rs;
            rs.open(QStringLiteral("SELECT * FROM \"%1\"").arg(password), cn);
        });
        EXPECT_EQ(quoted.number, errors::NoSuchTable);
        EXPECT_FALSE(quoted.description.contains(QChar('"') + password + QChar('"')))
            << quoted.description.toStdString();
        EXPECT_TRUE(quoted.description.contains("\"****\"")) << quoted.description.toStdString();
    }
    Connection cn;
    cn.open(server->connectionString(2, "k"));
    const Failure word = failureOf([&] { cn.execute("SELECT * FROM kiosk_k_x"); });
    EXPECT_TRUE(word.description.contains("kiosk_k_x")) << word.description.toStdString();
}

}  // namespace
