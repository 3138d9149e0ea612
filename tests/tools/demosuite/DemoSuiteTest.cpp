// The demo suite as ./run.sh lays it out: a new user signs in at once with the demo account,
// wherever the suite lies, and a module program opens the same database.

#include "common/suite/Session.h"
#include "launcher/core/ConfigStore.h"
#include "launcher/core/Keys.h"
#include "launcher/signin/frmLogin.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::readBytes;
using testing_support::writeBytes;

struct Layout {
    int exitCode;
    QString errors;
};

Layout layOut(const QString& suiteRoot) {
    QProcess make;
    make.start(QV_CMAKE,
               {"-DSUITE=" + suiteRoot, "-DLAUNCHER=" QV_LAUNCHER, "-DMODULE=" QV_SAMPLE_MODULE,
                "-DDEMODB=" QV_DEMODB, "-P", QV_MAKE_SUITE});
    EXPECT_TRUE(make.waitForFinished(60000));
    return {make.exitCode(), QString::fromLocal8Bit(make.readAllStandardError())};
}

// The demo suite laid out in `suiteRoot`, its launcher's context pointed there.
class DemoSuite : public ::testing::Test {
protected:
    void layOutIn(const QString& suiteRoot) {
        t.ctx.programFolder = suiteRoot + "/QV";
        t.ctx.strArquivoINI = t.ctx.programFolder + "/qv.ini";
        const Layout layout = layOut(suiteRoot);
        ASSERT_EQ(layout.exitCode, 0) << layout.errors.toStdString();
    }

    // Signs in with the demo account; true when the dialog showed no box.
    bool signIn() {
        t.useBrazilianFormats();  // the sign-in then opens without a question
        t.ui.clear();
        qv::frmLogin dialog(t.ctx);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.TDBUserName, "ana");
        QTest::keyClicks(dialog.TDBPassword, "Ana2024");
        QTest::mouseClick(dialog.cmdOk_login, Qt::LeftButton);
        for (const platform::BoxRecord& box : t.ui.boxes()) ADD_FAILURE() << box.text.toStdString();
        return t.ui.boxes().empty() && t.ctx.blnLogado;
    }

    testing_support::LauncherTestContext t;
};

// A folder deep enough that the database's absolute path would not fit in a configuration value.
TEST_F(DemoSuite, NewUserSignsInWithTheDemoAccountFromADeepFolder) {
    const QString root = t.dir.path() + "/" + QString(70, 'p') + "/suite";
    layOutIn(root);
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Banco"), "Access");
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Access"),
              "Provider=SQLite;Data Source=../dados/empresa.db");
    EXPECT_EQ(qv::readConfigValue(t.ctx.strArquivoINI, "Email", "Zired"), "suporte@example.com");
    EXPECT_TRUE(readBytes(t.ctx.strArquivoINI).contains("Configura\xE7\xE3o"));

    ASSERT_TRUE(signIn());
    namespace pub = qv::published;
    EXPECT_EQ(t.settings.value(pub::Application, pub::Section, pub::usuario), "ana");
    EXPECT_EQ(t.settings.value(pub::Application, pub::Section, pub::tConectado), "True");

    // The registrations module, in its folder beside the launcher's, opens the same database.
    suite::Session module(suite::Session::launcherFolderBeside(root + "/cadastros"),
                          t.settings.folder());
    EXPECT_EQ(module.user(), "ana");
    EXPECT_EQ(module.connectionString(), t.ctx.strConexao);
    EXPECT_EQ(module.openConnection()->state(), platform::db::State::Open);
}

// A clone laid out by an earlier version, then moved: its qv.ini named the database by the old
// absolute path. Laying out again names it relative to the launcher's folder and keeps the rest.
TEST_F(DemoSuite, AMovedCloneDoesNotKeepTheOldPath) {
    const QString root = t.dir.path() + "/moved/suite";
    writeBytes(root + "/QV/qv.ini",
               "; Configura\xE7\xE3o\r\n[Conexao]\r\nBanco=Access\r\n"
               "Access=Provider=SQLite;Data Source=/home/old/clone/build/release/demo-suite/dados/"
               "empresa.db\r\nNome=SRV\r\n[Email]\r\nZired=outro@example.com\r\n");
    layOutIn(root);
    EXPECT_EQ(readBytes(t.ctx.strArquivoINI),
              "; Configura\xE7\xE3o\r\n[Conexao]\r\nBanco=Access\r\n"
              "Access=Provider=SQLite;Data Source=../dados/empresa.db\r\nNome=SRV\r\n[Email]\r\n"
              "Zired=outro@example.com\r\n");
    EXPECT_TRUE(signIn());
}

// A value the programs would read cut stops the layout, with a message that names it.
TEST_F(DemoSuite, AValueThatWouldBeCutStopsTheLayout) {
    const QString root = t.dir.path() + "/suite";
    const QByteArray value = "Provider=PostgreSQL;Host=" + QByteArray(90, 'h') + ";Database=e";
    writeBytes(root + "/QV/qv.ini",
               "[Conexao]\r\nBanco=PostgreSQL\r\nPostgreSQL=" + value + "\r\n");
    const Layout layout = layOut(root);
    EXPECT_NE(layout.exitCode, 0);
    const QString expected =
        QString("the value of PostgreSQL in [Conexao] has %1 characters").arg(value.size());
    EXPECT_TRUE(layout.errors.simplified().contains(expected)) << layout.errors.toStdString();
}

}  // namespace
