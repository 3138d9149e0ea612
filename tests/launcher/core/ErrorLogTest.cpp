/*
 * Checks qv::GravaErro, which writes an error entry and the current SQL and command texts into a
 * daily log file in the parent of the program folder, stamped by the context's clock. The
 * fixture's LauncherTestContext supplies the context, a clock that can be set, a temporary folder
 * and a recorder of message boxes. Each test compares the file's exact bytes and, where it
 * matters, confirms that no box was shown.
 */
#include "launcher/core/ErrorLog.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::readBytes;

namespace {

class ErrorLog : public ::testing::Test {
protected:
    // Builds the expected log path for a day written as yyyyMMdd: "20241225" gives
    // <programFolder>/../erros20241225.log.
    QString logFile(const char* day) const {
        return t.ctx.programFolder + "/../erros" + day + ".log";
    }
    testing_support::LauncherTestContext t;  // the clock says 25/12/2024 14:03:07
};

TEST_F(ErrorLog, FreshFileHoldsFourLines) {
    t.ctx.strSql = "select * from  usuario_system  where login_id like 'ana'";
    qv::GravaErro(t.ctx, "funcoesdiv.abretabela", -2147467259, "Tabela bloqueada");
    // errorLogPath takes the date from the clock, so the stamp 25/12/2024 names erros20241225.log.
    EXPECT_EQ(qv::errorLogPath(t.ctx, t.clock.now()), logFile("20241225"));
    EXPECT_EQ(readBytes(logFile("20241225")),
              "[Erros]\r\n25/12/2024 14:03:07=QV-K7.funcoesdiv.abretabela -2147467259: Tabela "
              "bloqueada\r\n[strSql]\r\n25/12/2024 14:03:07=select * from  usuario_system  where "
              "login_id like 'ana'\r\n");
    EXPECT_TRUE(t.ui.boxes().empty());
}

// An SQL text or a description with line breaks stays on its entry's line.
TEST_F(ErrorLog, LineBreaksAddNoLines) {
    // The SQL text imitates a section header and an entry of its own; once its line breaks become
    // spaces it cannot add a false entry to the file.
    t.ctx.strSql = "select *\r\nfrom t\n[Erros]\r\n01/01/2000 00:00:00=forjado";
    qv::GravaErro(t.ctx, "a.b", 1, "linha um\nlinha dois");
    EXPECT_EQ(readBytes(logFile("20241225")),
              "[Erros]\r\n25/12/2024 14:03:07=QV-K7.a.b 1: linha um linha dois\r\n"
              "[strSql]\r\n25/12/2024 14:03:07=select * from t [Erros] 01/01/2000 "
              "00:00:00=forjado\r\n");
}

TEST_F(ErrorLog, SameSecondReplacesAndLaterMomentsAdd) {
    t.ctx.strSql = "select 1";
    t.ctx.strCmd = "cmd";
    qv::GravaErro(t.ctx, "a.b", 1, "primeiro");
    t.ctx.strSql = "select 2";
    t.ctx.strCmd.clear();
    qv::GravaErro(t.ctx, "a.b", 2, "segundo");  // same second: replaces; no strCmd any more
    // A later moment on the same date keeps the same file, so each section gains a second entry
    // rather than replacing its first.
    t.clock.set(QDateTime(QDate(2024, 12, 25), QTime(23, 59, 59)));
    qv::GravaErro(t.ctx, "a.b", 3, "terceiro");
    // The first entry of every section is the second call's, written at the first call's stamp;
    // the [strCmd] header stays, but its line went when strCmd was cleared.
    EXPECT_EQ(readBytes(logFile("20241225")),
              "[Erros]\r\n25/12/2024 14:03:07=QV-K7.a.b 2: segundo\r\n"
              "25/12/2024 23:59:59=QV-K7.a.b 3: terceiro\r\n"
              "[strSql]\r\n25/12/2024 14:03:07=select 2\r\n25/12/2024 23:59:59=select 2\r\n"
              "[strCmd]\r\n");
}

TEST_F(ErrorLog, UnsetSqlWritesNoSectionAndEachDayHasItsFile) {
    qv::GravaErro(t.ctx, "a.b", 7, "sem sql");
    EXPECT_EQ(readBytes(logFile("20241225")),
              "[Erros]\r\n25/12/2024 14:03:07=QV-K7.a.b 7: sem sql\r\n");
    // A new date gives a new file name, so this entry opens a file of its own.
    t.clock.set(QDateTime(QDate(2024, 12, 26), QTime(0, 0, 1)));
    qv::GravaErro(t.ctx, "a.b", 8, "outro dia");
    EXPECT_EQ(readBytes(logFile("20241226")),
              "[Erros]\r\n26/12/2024 00:00:01=QV-K7.a.b 8: outro dia\r\n");
}

TEST_F(ErrorLog, UnwritableFolderIsSkippedSilently) {
    // Folder permissions bind an ordinary user only: under root the log is written as "nobody".
    QFile::setPermissions(t.dir.path(), QFile::permissions(t.dir.path()) | QFile::ExeOther);
    // The temporary folder is opened to others so the other user can reach inside it, and
    // suiteRoot becomes read-and-enter only, so that user cannot create files in it.
    QFile::setPermissions(t.suiteRoot,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // asUnprivileged runs the lambda as another user and gives no value when it cannot, which
    // turns into a skip.
    const auto logged = testing_support::asUnprivileged(
        [&] {
            qv::GravaErro(t.ctx, "a.b", 1, "x");
            return QFile::exists(logFile("20241225"));
        },
        t.ctx.programFolder);
    if (!logged) GTEST_SKIP() << "no unprivileged user to write as";
    EXPECT_FALSE(*logged);
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(ErrorLog, ReadOnlyLogIsSkippedSilently) {
    testing_support::writeBytes(logFile("20241225"), "[Erros]\r\n");
    // With only the owner's read bit set, the write fails and the file keeps its single header
    // line.
    QFile::setPermissions(logFile("20241225"), QFile::ReadOwner);
    qv::GravaErro(t.ctx, "a.b", 1, "x");
    EXPECT_EQ(readBytes(logFile("20241225")), "[Erros]\r\n");
    EXPECT_TRUE(t.ui.boxes().empty());
}

}  // namespace
