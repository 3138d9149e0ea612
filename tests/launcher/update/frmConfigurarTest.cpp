/*
 * Exercises the dialog that writes update descriptor files for the launcher and its installed
 * modules, by typing into its two fields and clicking its tool buttons. The fixture opens a new
 * dialog on a fresh launcher context for each test. Results are read back as the ATUALIZA.DAT
 * files found under the suite root and as the boxes the context records. A successful confirm
 * writes the launcher's descriptor, plus one in each module folder that holds its program, then
 * closes the dialog as accepted. A blank field or a failed write leaves the dialog open.
 */
#include "launcher/update/frmConfigurar.h"
#include "tests/launcher/update/UpdateTestHelpers.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRecord;
using testing_support::readBytes;
using testing_support::writeBytes;
using update_test::descriptorsUnder;
using update_test::install;

namespace {

// Shared by the dialog's window, its boxes and its file dialog.
const QString kTitle = QStringLiteral("Configurar Dodev Azezev");
// Box expected after every successful confirm.
const BoxRecord kSucesso{QStringLiteral("Arquivo(s) de configuração gerado(s)"),
                         BoxIcon::Information, BoxButtons::Ok, BoxAnswer::Ok, kTitle};
// Box expected when either field is empty or holds only spaces.
const BoxRecord kPreencha{
    QStringLiteral("Preencha todos os campos antes de gerar o(s) arquivo(s)."),
    BoxIcon::Information, BoxButtons::Ok, BoxAnswer::Ok, kTitle};

// Types text one key press at a time (QTest::keyClicks cannot send lower-case accented letters).
void type(QLineEdit* field, const QString& text) {
    // Only presses are sent, and the line edit inserts the text on the press. There is no newline
    // handling because the fields are single-line.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
}

void click(QToolButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

class Configurar : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = std::make_unique<qv::frmConfigurar>(t.ctx);
        dlg->show();
    }
    // Appends to whatever the fields already hold, updater path first.
    void fill(const QString& atualizador, const QString& repositorio) {
        type(dlg->txtZiredUpd, atualizador);
        type(dlg->txtRepositorioServidor, repositorio);
    }
    // Expected descriptor bytes: the name, the name with .EXE, the folder as Latin-1, then the
    // tail, each line ending in CRLF. For example QVAPOIO in qv()/apoio/ gives
    // QVAPOIO\r\nQVAPOIO.EXE\r\n, the folder and \r\n, then the tail.
    QByteArray descriptor(const QByteArray& nome, const QString& pasta, const QByteArray& tail) {
        return nome + "\r\n" + nome + ".EXE\r\n" + pasta.toLatin1() + "\r\n" + tail;
    }
    // The launcher's program folder, which descriptorsUnder reports as QV relative to the suite
    // root.
    QString qv() const { return t.ctx.programFolder; }

    testing_support::LauncherTestContext t;
    std::unique_ptr<qv::frmConfigurar> dlg;
};

TEST_F(Configurar, OpensEmptyWithItsTextsAndCancelWritesNothing) {
    EXPECT_EQ(dlg->windowTitle(), kTitle);
    EXPECT_EQ(dlg->lblInstrucao->text(),
              "Preencha os campos abaixo para criar os arquivos de "
              "configuração do Dodev Azezev...");
    EXPECT_EQ(dlg->lblZiredUpd->text(), "Caminho do Dodev Azezev");
    EXPECT_EQ(dlg->lblRepositorioServidor->text(), "Caminho Repositório (Servidor)");
    EXPECT_EQ(dlg->cmdLocalizar->toolTip(), "localizar o Dodev Azezev...");
    EXPECT_EQ(dlg->cmdConfirmar->toolTip(), "confirmar nova configuração...");
    EXPECT_EQ(dlg->cmdCancelar->toolTip(), "cancelar configuração...");
    for (QToolButton* b : {dlg->cmdLocalizar, dlg->cmdConfirmar, dlg->cmdCancelar}) {
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_EQ(dlg->txtZiredUpd->text(), "");
    EXPECT_EQ(dlg->txtRepositorioServidor->text(), "");

    fill("/opt/upd", "/srv/repo");
    click(dlg->cmdCancelar);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    // Cancel after typing writes no descriptor anywhere under the suite root and shows no box.
    EXPECT_EQ(descriptorsUnder(t.suiteRoot), QStringList{});
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(Configurar, NoModuleWritesTheLauncherDescriptorAloneWithTheTextsAsTyped) {
    // An older, longer descriptor that must be replaced whole, with none of its lines left behind.
    writeBytes(qv() + "/ATUALIZA.DAT", QByteArray("linha antiga e comprida\r\n").repeated(9));
    install(t.suiteRoot, "Apoio/QVApoio.exe");  // beside the launcher's folder: not a module here
    QDir().mkpath(qv() + "/Caixa");             // a module folder without its program

    // Leading and trailing spaces are kept in both lines; the file holds the repository line
    // before the updater line, the reverse of the fields' order.
    fill(" /Opt/Zired Upd/ZiredUpd.exe", "  \\\\Servidor\\Atualizações  ");
    click(dlg->cmdConfirmar);

    EXPECT_EQ(descriptorsUnder(t.suiteRoot), QStringList{"QV/ATUALIZA.DAT"});
    EXPECT_EQ(readBytes(qv() + "/ATUALIZA.DAT"), "QV-K7\r\nQV-K7.EXE\r\n" +
                                                     (qv() + "/").toLatin1() +
                                                     "\r\n  \\\\Servidor\\Atualiza\xE7\xF5"
                                                     "es  \r\n /Opt/Zired Upd/ZiredUpd.exe\r\n");
    EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{kSucesso});
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(Configurar, ModulesInFoldersOfOtherLetterCaseGetTheirDescriptorThere) {
    // The folders' letter case differs from the module names. Each descriptor goes into the folder
    // as found but names its module in capitals.
    install(qv(), "apoio/qvapoio.exe");
    install(qv(), "CAIXA/QVCAIXA.EXE");
    // A folder without its program gets no descriptor.
    QDir().mkpath(qv() + "/Vendas");

    fill("/opt/upd", "/srv/repo");
    click(dlg->cmdConfirmar);

    // Sorted, so the upper-case CAIXA path comes before apoio.
    EXPECT_EQ(descriptorsUnder(t.suiteRoot),
              (QStringList{"QV/ATUALIZA.DAT", "QV/CAIXA/ATUALIZA.DAT", "QV/apoio/ATUALIZA.DAT"}));
    const QByteArray tail = "/srv/repo\r\n/opt/upd\r\n";
    EXPECT_EQ(readBytes(qv() + "/apoio/ATUALIZA.DAT"),
              descriptor("QVAPOIO", qv() + "/apoio/", tail));
    EXPECT_EQ(readBytes(qv() + "/CAIXA/ATUALIZA.DAT"),
              descriptor("QVCAIXA", qv() + "/CAIXA/", tail));
    EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{kSucesso});
}

TEST(ConfigurarBlankFields, ShowTheBoxWriteNothingAndFocusTheRepository) {
    struct Case {
        const char* atualizador;
        const char* repositorio;
    };
    // Blank means empty or spaces only, in either field or in both.
    for (const Case& c : {Case{"", ""}, Case{"   ", "  "}, Case{"/opt/upd", ""},
                          Case{"/opt/upd", "   "}, Case{"", "/srv/repo"}, Case{" ", "/srv/repo"}}) {
        SCOPED_TRACE(QStringLiteral("[%1] [%2]").arg(c.atualizador, c.repositorio).toStdString());
        testing_support::LauncherTestContext t;
        qv::frmConfigurar dlg(t.ctx);
        dlg.show();
        // The repository is typed first and focus is then put on the updater field, so finding
        // focus on the repository shows the dialog moved it there.
        type(dlg.txtRepositorioServidor, c.repositorio);
        type(dlg.txtZiredUpd, c.atualizador);
        dlg.txtZiredUpd->setFocus();
        click(dlg.cmdConfirmar);

        EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{kPreencha});
        EXPECT_EQ(descriptorsUnder(t.suiteRoot), QStringList{});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.txtRepositorioServidor);
        // The typed text is left as typed, spaces included.
        EXPECT_EQ(dlg.txtZiredUpd->text(), c.atualizador);
    }
}

// A module whose descriptor cannot be written: the stop box names the file and the reason, the
// files after it are not written, no success box, and the dialog stays open for another try.
class ConfigurarWriteFailure : public Configurar {
protected:
    // Three modules, where Sngpc already has an older descriptor that must survive when writing
    // stops at Caixa.
    void SetUp() override {
        Configurar::SetUp();
        install(qv(), "Apoio/QVApoio.exe");
        install(qv(), "Caixa/QVCaixa.exe");
        install(qv(), "Sngpc/QVSngpc.exe");
        writeBytes(qv() + "/Sngpc/ATUALIZA.DAT", "older\r\n");
    }
    // Checks the order of the writes too: the launcher's and Apoio's descriptors come before Caixa
    // and exist, while Sngpc after it is untouched.
    void expectStoppedAtCaixa() {
        ASSERT_EQ(t.ui.boxes().size(), 1u);
        const BoxRecord& box = t.ui.boxes()[0];
        EXPECT_EQ(box.icon, BoxIcon::Stop);
        EXPECT_EQ(box.title, kTitle);
        // The box text starts with the failing path followed by CR; a reason must follow it.
        const QString head =
            "Não foi possível gravar o arquivo de configuração " + qv() + "/Caixa/ATUALIZA.DAT\r";
        EXPECT_TRUE(box.text.startsWith(head)) << box.text.toStdString();
        EXPECT_GT(box.text.size(), head.size()) << "no reason given";
        EXPECT_TRUE(QFile::exists(qv() + "/ATUALIZA.DAT"));
        EXPECT_TRUE(QFile::exists(qv() + "/Apoio/ATUALIZA.DAT"));
        EXPECT_EQ(readBytes(qv() + "/Sngpc/ATUALIZA.DAT"), "older\r\n");
        EXPECT_TRUE(dlg->isVisible());
    }
};

TEST_F(ConfigurarWriteFailure, DescriptorPathTakenByAFolder) {
    QDir().mkpath(qv() + "/Caixa/ATUALIZA.DAT");
    fill("/opt/upd", "/srv/repo");
    click(dlg->cmdConfirmar);
    expectStoppedAtCaixa();

    // Once the way is clear, the same fields write the whole set.
    QDir(qv() + "/Caixa/ATUALIZA.DAT").removeRecursively();
    // Clears the recorded boxes and confirms again with the same field texts.
    t.ui.clear();
    click(dlg->cmdConfirmar);
    EXPECT_EQ(t.ui.boxes(), std::vector<BoxRecord>{kSucesso});
    EXPECT_EQ(readBytes(qv() + "/Sngpc/ATUALIZA.DAT"),
              descriptor("QVSNGPC", qv() + "/Sngpc/", "/srv/repo\r\n/opt/upd\r\n"));
}

TEST_F(ConfigurarWriteFailure, ReadOnlyModuleFolder) {
    const QString caixa = qv() + "/Caixa";
    QFile::setPermissions(caixa, QFile::ReadOwner | QFile::ExeOwner);
    // If a file can still be created in the read-only folder, permissions do not bind this user;
    // the folder is made writable again before skipping.
    if (QFile probe(caixa + "/probe"); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(caixa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "folder permissions do not bind this user (root); "
                        "DescriptorPathTakenByAFolder covers the failure";
    }
    fill("/opt/upd", "/srv/repo");
    click(dlg->cmdConfirmar);
    // Made writable again before the checks, so the folder is restored whatever they find.
    QFile::setPermissions(caixa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectStoppedAtCaixa();
    EXPECT_FALSE(QFile::exists(caixa + "/ATUALIZA.DAT"));
}

TEST_F(Configurar, BrowseCancelledKeepsTheFieldAndAChoiceIsKeptAsChosen) {
    type(dlg->txtZiredUpd, "/opt/digitado");
    // An empty answer acts as a cancelled browse and keeps the typed path.
    t.ui.queueFileName(QString());
    click(dlg->cmdLocalizar);
    EXPECT_EQ(dlg->txtZiredUpd->text(), "/opt/digitado");
    ASSERT_EQ(t.ui.dialogs().size(), 1u);
    // The browse opens a file dialog with the dialog's title, starting in the program folder.
    EXPECT_EQ(t.ui.dialogs()[0].kind, "file");
    EXPECT_EQ(t.ui.dialogs()[0].title, kTitle);
    EXPECT_EQ(t.ui.dialogs()[0].folder, qv());

    t.ui.queueFileName(t.suiteRoot + "/Atualizador/ZiredUpd.exe");
    click(dlg->cmdLocalizar);
    EXPECT_EQ(dlg->txtZiredUpd->text(), t.suiteRoot + "/Atualizador/ZiredUpd.exe");

    type(dlg->txtRepositorioServidor, "/srv/repo");
    click(dlg->cmdConfirmar);
    EXPECT_EQ(
        readBytes(qv() + "/ATUALIZA.DAT"),
        descriptor("QV-K7", qv() + "/",
                   "/srv/repo\r\n" + (t.suiteRoot + "/Atualizador/ZiredUpd.exe\r\n").toLatin1()));
    // Exactly one box, and it is the success box.
    EXPECT_TRUE(t.ui.boxes().size() == 1 && t.ui.boxes()[0] == kSucesso);
}

}  // namespace
