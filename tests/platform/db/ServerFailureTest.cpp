// A PostgreSQL server that goes away or stops answering in the middle of a session: every command
// ends within its bound with the lost-connection or time-out number and a description, and the
// same connection works again once the server is back. The servers are private ones that this
// test starts (as the "postgres" user when the tests run as root), so stopping and freezing them
// touches no other test: one server, and a primary with a streaming standby for failover.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

using namespace platform::db;
using testing_support::PrivateServer;

namespace {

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

    // After the server is back, the connection works again.
    static void expectWorks(Connection& cn) {
        Recordset rs;
        ASSERT_NO_THROW(rs.open("SELECT 1 AS um", cn));
        EXPECT_EQ(rs.field("um").text(), "1");
    }

    static std::unique_ptr<PrivateServer> server;
};

std::unique_ptr<PrivateServer> OnPrivateServer::server;

// Bounds: Command Timeout 2 s plus the 2 s given to the cancel request; the connection's own
// limit of 2 s (libpq takes no less).
constexpr qint64 kCommandBoundMs = 4000 + 1500;
constexpr qint64 kConnectBoundMs = 2000 + 1500;

// On the server's own protocol and through its ODBC driver alike: the command that meets the
// loss fails with it; later ones try to open the link again, failing at once while the server is
// down, and run on the same connection once it is back.
TEST_F(OnPrivateServer, StoppedServerIsALostConnectionUntilItIsBack) {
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
            EXPECT_TRUE(later.description.startsWith(
                "A conexão com o servidor foi perdida e não pôde ser reaberta: "))
                << later.description.toStdString();
            EXPECT_LT(later.ms, kConnectBoundMs);
            const Failure opening = failureOf([&] { Connection().open(text); });
            EXPECT_EQ(opening.number, errors::CannotConnect);
            EXPECT_FALSE(opening.description.isEmpty());
            ASSERT_TRUE(server->resume());
            expectWorks(cn);
        }
}

// The bound holds whatever the client library or driver does (the ODBC driver alone waits past a
// minute), the description says how long it waited, and once the server answers again the same
// connection works: a module's selector recovers without a restart.
TEST_F(OnPrivateServer, FrozenServerTimesOutAtTheBoundThenTheSameConnectionComesBack) {
    for (const QString& text : {server->connectionString(), server->odbcString()}) {
        SCOPED_TRACE(text.left(15).toStdString());
        Connection cn;
        cn.open(text);
        server->signalAll(SIGSTOP);
        const Failure command = failureOf([&] { cn.execute("SELECT 1"); });
        const Failure later = failureOf([&] { cn.execute("SELECT 1"); });
        const Failure opening = failureOf([&] { Connection().open(text); });
        server->signalAll(SIGCONT);

        EXPECT_EQ(command.number, errors::CommandTimeout) << command.description.toStdString();
        EXPECT_TRUE(command.description.startsWith("O servidor não respondeu ao comando em 2 s"))
            << command.description.toStdString();
        EXPECT_GE(command.ms, 2000);
        EXPECT_LT(command.ms, kCommandBoundMs);
        EXPECT_EQ(later.number, errors::ConnectionLost) << later.description.toStdString();
        EXPECT_FALSE(later.description.isEmpty());
        EXPECT_LT(later.ms, kConnectBoundMs);
        EXPECT_EQ(opening.number, errors::CannotConnect) << opening.description.toStdString();
        EXPECT_FALSE(opening.description.isEmpty());
        EXPECT_LT(opening.ms, kConnectBoundMs);
        expectWorks(cn);
    }
}

// A link lost in the middle of a transaction is not opened again behind the caller's back: the
// transaction's later commands fail until the caller ends it. ROLLBACK ends it; COMMIT fails,
// since the server undid the work. Outside a transaction the next command simply runs.
TEST_F(OnPrivateServer, TransactionOpenAtTheLossIsNeverReplayed) {
    Connection admin;
    admin.open(server->connectionString());
    admin.execute("CREATE TABLE IF NOT EXISTS lost_tx (n integer)");
    for (const QString& text : {server->connectionString(), server->odbcString()}) {
        SCOPED_TRACE(text.left(15).toStdString());
        admin.execute("DELETE FROM lost_tx");
        Connection cn;
        cn.open(text);
        const auto dropLink = [&] {
            Recordset rs;
            rs.open("SELECT pg_backend_pid() AS pid", cn);
            const QString pid = rs.field("pid").text();
            admin.execute("SELECT pg_terminate_backend(" + pid + ")");
            for (int i = 0; i < 100; ++i) {  // gone, its line closed
                Recordset left;
                left.open("SELECT count(*) AS n FROM pg_stat_activity WHERE pid = " + pid, admin);
                if (left.field("n").text() == "0") break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };
        const auto insert = [&](int n) {
            return failureOf([&] { cn.execute("INSERT INTO lost_tx VALUES (?)", {n}); });
        };
        // libpq shows a line the server closed while idle (once the close has arrived, which
        // may come after the session left the server's list); the ODBC driver shows nothing
        // until a command meets the loss.
        const bool seenIdle = text.startsWith("Provider=PostgreSQL");

        // Outside a transaction: the next command runs on a new link (or the one after the
        // command that met the loss).
        dropLink();
        const Failure first = insert(0);
        if (seenIdle) {
            EXPECT_TRUE(first.number == 0 || first.number == errors::ConnectionLost)
                << first.description.toStdString();
        } else {
            EXPECT_EQ(first.number, errors::ConnectionLost);
        }
        EXPECT_EQ(insert(1).number, 0);

        cn.execute("BEGIN");
        EXPECT_EQ(insert(2).number, 0);
        dropLink();
        EXPECT_EQ(insert(3).number, errors::ConnectionLost);
        const Failure inside = insert(4);
        EXPECT_EQ(inside.number, errors::ConnectionLost);
        EXPECT_TRUE(inside.description.contains("durante uma transação"))
            << inside.description.toStdString();
        EXPECT_EQ(failureOf([&] { Recordset().open("SELECT 1", cn); }).number,
                  errors::ConnectionLost);
        EXPECT_EQ(failureOf([&] { cn.execute("ROLLBACK"); }).number, 0);
        EXPECT_EQ(insert(5).number, 0);

        cn.execute("BEGIN");
        EXPECT_EQ(insert(6).number, 0);
        dropLink();
        EXPECT_EQ(insert(7).number, errors::ConnectionLost);
        EXPECT_EQ(failureOf([&] { cn.execute("COMMIT"); }).number, errors::ConnectionLost);
        EXPECT_EQ(insert(8).number, 0);

        Recordset rows;
        rows.open("SELECT n FROM lost_tx WHERE n > 0 ORDER BY n", admin);
        QStringList kept;
        for (; !rows.eof(); rows.moveNext()) kept << rows.field("n").text();
        EXPECT_EQ(kept, (QStringList{"1", "5", "8"}));
    }
    admin.execute("DROP TABLE lost_tx");
}

// A host list: a server that is down is passed over for the next one.
TEST_F(OnPrivateServer, HostListPassesOverAServerThatIsDown) {
    const quint16 down = PrivateServer::freePort();
    Connection cn;
    cn.open(QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1, 127.0.0.1;Port=%1,%2;"
                           "Database=postgres;User ID=postgres;Connect Timeout=2")
                .arg(down)
                .arg(server->port()));
    Recordset rs;
    rs.open("SELECT inet_server_port() AS port", cn);
    EXPECT_EQ(rs.field("port").text(), QString::number(server->port()));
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

// A primary with a streaming standby, laid out by scripts/pg-pair.sh in a temporary folder.
class ServerPair {
public:
    bool start() {
        if (!dir_.isValid()) return false;
        QFile::setPermissions(dir_.path(), QFile::Permissions(0x7755));  // for the server's user
        const QStringList ports =
            run({"start", dir_.path() + "/pair"}).value_or(QString()).trimmed().split(QChar(' '));
        if (ports.size() != 2) return false;
        primary = ports[0].toInt();
        standby = ports[1].toInt();
        return primary > 0 && standby > 0;
    }
    bool stopPrimary() { return run({"stop-primary", dir_.path() + "/pair"}).has_value(); }
    bool promote() { return run({"promote", dir_.path() + "/pair"}).has_value(); }
    ~ServerPair() { run({"remove", dir_.path() + "/pair"}); }

    // Both servers, primary first, chosen by role.
    QString connectionString(const QString& role = {}) const {
        QString text = QStringLiteral(
                           "Provider=PostgreSQL;Host=127.0.0.1,127.0.0.1;Port=%1,%2;"
                           "Database=postgres;User ID=postgres;Connect Timeout=2;Command Timeout=5")
                           .arg(primary)
                           .arg(standby);
        if (!role.isEmpty()) text += QStringLiteral(";Target Session Attrs=") + role;
        return text;
    }

    int primary = 0;
    int standby = 0;

private:
    // The script's output; nothing when it failed.
    static std::optional<QString> run(const QStringList& arguments) {
        QProcess p;
        p.start(QStringLiteral(QV_PG_PAIR_SCRIPT), arguments);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            qWarning("pg-pair.sh %s: %s", qPrintable(arguments.value(0)),
                     p.readAllStandardError().constData());
            return {};
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    QTemporaryDir dir_;
};

QString valueOf(Connection& cn, const QString& sql) {
    Recordset rs;
    rs.open(sql, cn);
    return rs.field(0).text();
}

// The primary stops and the standby is promoted: a command in flight at the failure reports the
// loss, and the next command of every connection works against the new primary, through its host
// list (an idle connection's next command does not fail). A program that only reads may prefer
// the standby.
TEST(ServerFailover, PrimaryStoppedStandbyPromotedTheNextCommandWorks) {
    ServerPair pair;
    if (!pair.start()) {
        if (testing_support::underCi()) FAIL() << "cannot start a primary with a standby";
        GTEST_SKIP() << "cannot start a primary with a standby";
    }
    Connection reader;
    reader.open(pair.connectionString("prefer-standby"));
    EXPECT_EQ(valueOf(reader, "SELECT pg_is_in_recovery()"), "true");
    Connection cn;
    cn.open(pair.connectionString());  // read-write: the primary
    EXPECT_EQ(valueOf(cn, "SELECT inet_server_port()"), QString::number(pair.primary));
    cn.execute("CREATE TABLE failover (n integer)");
    cn.execute("INSERT INTO failover VALUES (1)");
    for (int i = 0; i < 100; ++i) {  // replayed on the standby
        try {
            if (valueOf(reader, "SELECT count(*) FROM failover") == "1") break;
        } catch (const Error&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // One connection is running a command when the primary stops; another is idle. The busy one
    // lives on a thread of its own, as a connection is used on the thread that opened it.
    Failure inFlight;
    Failure next;
    std::promise<void> failed, promoted, inserted;
    std::thread running([&] {
        Connection busy;
        busy.open(pair.connectionString());
        inFlight = failureOf([&] { busy.execute("SELECT pg_sleep(30)"); });
        failed.set_value();
        promoted.get_future().wait();
        next = failureOf([&] { busy.execute("INSERT INTO failover VALUES (3)"); });
        inserted.set_value();
    });
    bool released = false;
    const auto release = [&] {
        if (!std::exchange(released, true)) promoted.set_value();
    };
    const auto joined = qScopeGuard([&] {
        release();
        running.join();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(pair.stopPrimary());
    failed.get_future().wait();
    EXPECT_EQ(inFlight.number, errors::ConnectionLost) << inFlight.description.toStdString();
    ASSERT_TRUE(pair.promote());
    const Failure idle = failureOf([&] { cn.execute("INSERT INTO failover VALUES (2)"); });
    EXPECT_EQ(idle.number, 0) << idle.description.toStdString();
    release();
    inserted.get_future().wait();
    EXPECT_EQ(next.number, 0) << next.description.toStdString();
    EXPECT_LT(next.ms, kConnectBoundMs);
    EXPECT_EQ(valueOf(cn, "SELECT inet_server_port()"), QString::number(pair.standby));
    EXPECT_EQ(valueOf(cn, "SELECT string_agg(n::text, ',' ORDER BY n) FROM failover"), "1,2,3");
}

}  // namespace
