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

// True under CI (CI=true), where a test that cannot reach its server must fail, not skip.
bool underCi();

}  // namespace testing_support

// Skips the test when the PostgreSQL server is not there, except under CI, where it fails.
#define REQUIRE_PG_SERVER(var)                                                       \
    const auto var##_opt = ::testing_support::pgServer();                            \
    if (!var##_opt) {                                                                \
        if (::testing_support::underCi()) FAIL() << "no test PostgreSQL server";     \
        GTEST_SKIP() << "no test PostgreSQL server (run the tests through test.sh)"; \
    }                                                                                \
    const ::testing_support::PgServer& var = *var##_opt
