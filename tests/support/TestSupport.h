#pragma once
// Helpers shared by the test programs: files in temporary folders, byte-exact reads and the test
// PostgreSQL server that test.sh starts.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace testing_support {

QByteArray readBytes(const QString& path);
// Creates the parent folders as needed.
void writeBytes(const QString& path, const QByteArray& bytes);

// The throwaway PostgreSQL server that test.sh starts, from QV_TEST_PG_HOST, QV_TEST_PG_PORT,
// QV_TEST_PG_USER, QV_TEST_PG_PASSWORD and QV_TEST_PG_DATABASE.
struct PgServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
};
std::optional<PgServer> pgServer();

// Runs `probe` as the unprivileged user "nobody" when the tests run as root (root writes
// wherever it likes, so permissions show nothing), in a child process that reports through its
// exit code; as the current user otherwise. `handOver` (a file or folder tree) is given to that
// user first. Nothing when the switch of user is impossible. The probe must not touch Qt's GUI.
std::optional<bool> asUnprivileged(const std::function<bool()>& probe, const QString& handOver);

// Runs `work` in a child process and waits for it at most `ms` milliseconds: its result, or nothing
// when it did not end in time (the child is then killed). The work must not touch Qt's GUI.
std::optional<bool> inChildWithin(const std::function<bool()>& work, int ms);

// Kills a writer at random moments: `kills` times starts `writeForever` in a child process, kills
// it (SIGKILL) after a random delay of up to `maxDelayUs` microseconds, waits for it and for any
// process it left behind, then calls `check`. Stops at the first check that fails; the number of
// checks that held. The test program must have no other child processes.
int killAtRandom(const std::function<void()>& writeForever, const std::function<bool()>& check,
                 int kills, int maxDelayUs);

// True under CI (CI=true), where a test that cannot reach its server must fail, not skip.
bool underCi();

// Sets an environment variable for the life of the object, then restores it (or unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace testing_support

// Ends the test (or SetUp) because the PostgreSQL server is not there: skipped locally, failed
// under CI, where a PostgreSQL or ODBC test must never be skipped.
#define SKIP_WITHOUT_PG_SERVER()                                                     \
    do {                                                                             \
        if (::testing_support::underCi()) FAIL() << "no test PostgreSQL server";     \
        GTEST_SKIP() << "no test PostgreSQL server (run the tests through test.sh)"; \
    } while (false)

// The PostgreSQL server into var, or SKIP_WITHOUT_PG_SERVER().
#define REQUIRE_PG_SERVER(var)                            \
    const auto var##_opt = ::testing_support::pgServer(); \
    if (!var##_opt) SKIP_WITHOUT_PG_SERVER();             \
    const ::testing_support::PgServer& var = *var##_opt
