// The demo suite as ./run.sh lays it out: a new user signs in at once with the demo account.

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

TEST(DemoSuite, NewUserSignsInWithTheDemoAccount) {
    testing_support::LauncherTestContext t;
    QProcess make;
    make.start(QV_CMAKE, {"-DSUITE=" + t.suiteRoot, "-DLAUNCHER=" QV_LAUNCHER,
                          "-DMODULE=" QV_SAMPLE_MODULE, "-DDEMODB=" QV_DEMODB, "-P", QV_MAKE_SUITE});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    t.ctx.strArquivoINI = t.ctx.programFolder + "/qv.ini";
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Banco"), "Access");
    EXPECT_EQ(qv::readConfigValue(t.ctx.strArquivoINI, "Email", "Zired"), "suporte@example.com");
    EXPECT_TRUE(testing_support::readBytes(t.ctx.strArquivoINI).contains("Configura\xE7\xE3o"));
    t.useBrazilianFormats();  // the sign-in then opens without a question

    qv::frmLogin dialog(t.ctx);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.TDBUserName, "ana");
    QTest::keyClicks(dialog.TDBPassword, "Ana2024");
    QTest::mouseClick(dialog.cmdOk_login, Qt::LeftButton);

    EXPECT_TRUE(t.ui.boxes().empty()) << t.ui.boxes().front().text.toStdString();
    EXPECT_TRUE(t.ctx.blnLogado);
    namespace pub = qv::published;
    EXPECT_EQ(t.settings.value(pub::Application, pub::Section, pub::usuario), "ana");
    EXPECT_EQ(t.settings.value(pub::Application, pub::Section, pub::tConectado), "True");
}

}  // namespace
