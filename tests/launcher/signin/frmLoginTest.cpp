/*
 * Tests the sign-in dialog on its own, with no database behind it: the layout for the "Access" and
 * server kinds, its width against its caption, its place on the screen, the clip's file,
 * activation, cancelling, the check of the regional settings at load and the blank name. Each test
 * writes the "Conexao" section before building a dialog, because the dialog reads the kind and the
 * server name when it is constructed. The fixture's Brazilian regional settings keep the dialog
 * from asking anything at load, except in the two tests that change them first.
 */
#include "SigninFixture.h"
#include "common/WindowPlacement.h"
#include "launcher/signin/frmLogin.h"
#include "platform/animation/ClipPlayer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <cmath>

using platform::BoxAnswer;
using platform::BoxIcon;

namespace {

class LoginDialog : public SigninFixture {};

TEST_F(LoginDialog, AccessLayoutHidesTheServerAndSpreadsTheFields) {
    writeIni("Banco=Access\r\nNome=ALFA\r\n");
    qv::frmLogin access(t.ctx);
    // The file is rewritten after the first dialog is built: each dialog keeps the kind it read
    // then, so both layouts can be compared at once.
    writeIni("Banco=SQLServer\r\nNome=ALFA\r\n");
    qv::frmLogin server(t.ctx);

    EXPECT_EQ(access.windowTitle(), "Sistema de Tessaly - [Access] - Versão 1.0.1");
    EXPECT_EQ(server.windowTitle(), "Sistema de Tessaly - [SQLServer] - Versão 1.0.1");
    EXPECT_EQ(access.lblUsuario->text(), "Usuário:");
    EXPECT_EQ(access.lblPassword->text(), "Senha:");
    EXPECT_EQ(access.lblDsn->text(), "Servidor:");
    EXPECT_EQ(access.cmdOk_login->text(), "OK");
    EXPECT_EQ(access.cmdCanc_login->text(), "Cancela");
    EXPECT_EQ(access.TDBPassword->echoMode(), QLineEdit::Password);

    // Widgets only report themselves visible once their window is shown, so the visibility checks
    // come after show().
    access.show();
    server.show();
    EXPECT_EQ(access.TDBDsn->text(), "ALFA");
    EXPECT_FALSE(access.TDBDsn->isVisible());
    EXPECT_FALSE(access.lblDsn->isVisible());
    EXPECT_EQ(access.TDBDsn->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(server.TDBDsn->text(), "ALFA");
    EXPECT_TRUE(server.TDBDsn->isVisible());
    EXPECT_TRUE(server.lblDsn->isVisible());
    EXPECT_NE(server.TDBDsn->focusPolicy(), Qt::NoFocus);

    // 100 twips for the user name, 200 for the password, measured against the other layout.
    const auto moved = [&](QWidget* a, QWidget* s) {
        // The same widget's vertical offset between the two layouts, turned into twips; the
        // tolerance of 8 absorbs pixel rounding at the screen's resolution.
        return common::pixelsToTwips(access, a->y() - s->y());
    };
    EXPECT_NEAR(moved(access.lblUsuario, server.lblUsuario), 100, 8);
    EXPECT_NEAR(moved(access.TDBUserName, server.TDBUserName), 100, 8);
    EXPECT_NEAR(moved(access.lblPassword, server.lblPassword), 200, 8);
    EXPECT_NEAR(moved(access.TDBPassword, server.TDBPassword), 200, 8);
    // Nothing moves across (the dialogs' widths follow their captions).
    EXPECT_EQ(access.TDBUserName->x() - access.lblUsuario->x(),
              server.TDBUserName->x() - server.lblUsuario->x());
    EXPECT_TRUE(t.ui.boxes().empty());
}

// A window manager cuts a caption that its title bar cannot hold: the dialog is at least as wide as
// its caption in the bold face of title bars, beside the window's icon and three buttons as wide as
// the title bar is high, as far as the screen allows; the controls stay together in the middle.
TEST_F(LoginDialog, IsAtLeastAsWideAsItsCaptionNeeds) {
    // The 300-letter kind makes a caption wider than any screen, so the screen width becomes the
    // bound instead of the caption.
    for (const QString& kind :
         QStringList{"Access", "SQLServer", "Oracle", "PostgreSQL", QString(300, 'X')}) {
        SCOPED_TRACE(kind.left(20).toStdString());
        writeIni(("Banco=" + kind + "\r\n").toLatin1());
        qv::frmLogin dialog(t.ctx);
        dialog.show();
        QFont bold = dialog.font();
        bold.setBold(true);
        const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // Text advance in bold plus four square buttons as high as the title bar (icon and three);
        // with a 24-pixel title bar and 300 pixels of text the dialog must be at least 396 pixels
        // wide.
        const int caption =
            std::ceil(QFontMetricsF(bold).horizontalAdvance(dialog.windowTitle())) + 4 * titleBar;
        const int screen = dialog.screen()->availableGeometry().width();
        EXPECT_GE(dialog.width(), std::min(caption, screen));
        EXPECT_LE(dialog.width(), screen);
        // Whatever the caption, the dialog keeps a floor of 5400 twips, with 15 twips of rounding
        // allowed.
        EXPECT_GE(common::pixelsToTwips(dialog, dialog.width()), 5400 - 15);
        const int left = dialog.lblUsuario->x();
        // The right margin runs from the clip's right edge to the dialog's last pixel column;
        // matching the left margin within one pixel keeps the controls centred.
        const int right = dialog.width() - 1 - dialog.AnimLogin->geometry().right();
        EXPECT_NEAR(left, right, 1);
        // The name field starts 1140 twips (1380 less 240) to the right of its label.
        EXPECT_NEAR(common::pixelsToTwips(dialog, dialog.TDBUserName->x() - left), 1380 - 240, 15);
    }
}

TEST_F(LoginDialog, SitsCentredAcrossAndRaisedAboveTheMiddle) {
    writeIni("Banco=Access\r\n");
    qv::frmLogin dialog(t.ctx);
    dialog.show();
    const QRect screen = dialog.screen()->geometry();
    const QRect frame = dialog.frameGeometry();
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 2);
    // (screen height - 2000 twips - height) / 2: 1000 twips above centring.
    const int raised = common::twipsToPixels(dialog, 1000);
    // At 96 dots per inch 1000 twips are about 67 pixels: a frame 300 high on a 1080-pixel screen
    // sits at 390 less 67, so 323 from the top.
    EXPECT_NEAR(frame.top() - screen.top(), (screen.height() - frame.height()) / 2 - raised, 2);
}

TEST_F(LoginDialog, TheClipSitsBesideTheLauncherOrInTheFolderAbove) {
    writeIni("Banco=Access\r\n");
    // Two of the program names expect the clip in the program folder, the third expects it in the
    // folder above.
    const struct {
        const char* program;
        const char* clip;
    } cases[] = {{"QV-K7", "/findcomp.avi"},
                 {"varudaz", "/findcomp.avi"},
                 {"qvcadastros", "/../findcomp.avi"}};
    for (const auto& c : cases) {
        t.ctx.programName = c.program;
        qv::frmLogin dialog(t.ctx);
        dialog.show();
        // The clip is set to play by itself yet stays hidden right after show; the sign-in tests
        // show it only once OK is pressed.
        EXPECT_EQ(dialog.AnimLogin->fileName(), t.ctx.programFolder + c.clip) << c.program;
        EXPECT_TRUE(dialog.AnimLogin->autoPlay());
        EXPECT_FALSE(dialog.AnimLogin->isVisible());
    }
}

TEST_F(LoginDialog, ActivationFocusesTheNameAndResetsThePointer) {
    writeIni("Banco=SQLServer\r\n");
    qv::frmLogin dialog(t.ctx);
    dialog.show();
    // Waiting for the first activation makes the later return a real activation; moving the focus
    // to the server field and setting the hourglass first shows that activation resets both.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.TDBDsn->setFocus();
    t.ui.setPointer(platform::MousePointer::Hourglass);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.TDBUserName->hasFocus());
    EXPECT_EQ(t.ui.pointer(), platform::MousePointer::Default);
}

TEST_F(LoginDialog, CancelClosesWithoutSigningIn) {
    writeIni("Banco=Access\r\n");
    qv::frmLogin dialog(t.ctx);
    dialog.show();
    QTest::keyClicks(dialog.TDBUserName, "ana");
    QTest::mouseClick(dialog.cmdCanc_login, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(t.ctx.blnLogado);
    EXPECT_EQ(published("usuario"), "<unset>");
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(LoginDialog, WrongRegionalSettingsRefusedCloseTheDialogAtLoad) {
    writeIni("Banco=Access\r\n");
    setRegional("MM/dd/yyyy", ",");
    // The queued No answers the first box, the question about the settings; the second box is the
    // notice that follows it.
    t.ui.queueAnswer(BoxAnswer::No);
    qv::frmLogin dialog(t.ctx);
    EXPECT_TRUE(dialog.closedAtLoad());
    // The load already decided to close, so exec returns at once without showing anything, and
    // show() afterwards changes nothing.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);  // returns at once, nothing shown
    dialog.show();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(t.ui.boxes().size(), 2u);
    EXPECT_EQ(t.ui.boxes()[0].title, "Configurações");
    EXPECT_EQ(t.ui.boxes()[1].text,
              "Atenção, altere as configurações através do painel de controle.");
    EXPECT_FALSE(t.ctx.blnLogado);
    EXPECT_EQ(published("tConectado"), "<unset>");
}

TEST_F(LoginDialog, WrongRegionalSettingsAcceptedAreChangedAndTheDialogShows) {
    writeIni("Banco=Access\r\n");
    setRegional("dd/MM/yy", ".");
    // Both the short date and the decimal symbol are wrong here; after Yes they read the Brazilian
    // values, the monetary symbols follow them, and only the question box was shown.
    t.ui.queueAnswer(BoxAnswer::Yes);
    qv::frmLogin dialog(t.ctx);
    EXPECT_FALSE(dialog.closedAtLoad());
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    platform::RegionalSettings regional(t.settings);
    EXPECT_EQ(regional.value(platform::RegionalItem::ShortDateFormat), "dd/MM/yyyy");
    EXPECT_EQ(regional.value(platform::RegionalItem::DecimalSymbol), ",");
    EXPECT_EQ(regional.value(platform::RegionalItem::MonetaryDecimalSymbol), ",");
    EXPECT_EQ(regional.value(platform::RegionalItem::MonetaryGroupingSymbol), ".");
    EXPECT_EQ(regional.changeCount(), 2u);
}

TEST_F(LoginDialog, BlankNameIsRefusedBeforeAnyConnection) {
    writeIni("Banco=Access\r\n");
    qv::frmLogin dialog(t.ctx);
    dialog.show();
    // Three spaces count as blank: the refusal comes before any connection, so the clip stays
    // hidden and the field keeps the spaces as typed.
    QTest::keyClicks(dialog.TDBUserName, "   ");
    QTest::keyClicks(dialog.TDBPassword, "x");
    QTest::mouseClick(dialog.cmdOk_login, Qt::LeftButton);
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0], (platform::BoxRecord{"O nome do usuário não pode estar em branco!",
                                                    BoxIcon::Exclamation, platform::BoxButtons::Ok,
                                                    BoxAnswer::Ok, "Login"}));
    EXPECT_FALSE(dialog.AnimLogin->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.TDBUserName->text(), "   ");
    EXPECT_FALSE(t.ctx.blnLogado);
}

}  // namespace
