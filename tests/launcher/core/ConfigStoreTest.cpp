/*
 * Tests the launcher's configuration file access. LeINI reads a key from the file named by the
 * context's strArquivoINI, GravaINI writes one there, and readConfigValue reads from any file
 * given by its path. Before each test the fixture writes a qv.ini into the context's program
 * folder. It holds values padded with blanks or tabs, one longer than 99 characters, and one whose
 * 99th character falls in a run of blanks. Each test also checks the message boxes the test UI
 * recorded, and only a failed write shows one.
 */
#include "launcher/core/ConfigStore.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

class ConfigStore : public ::testing::Test {
protected:
    void SetUp() override {
        t.ctx.strArquivoINI = t.ctx.programFolder + "/qv.ini";
        // Pad is 95 p's, five blanks, then zz, so its first 99 characters end in four blanks.
        writeBytes(t.ctx.strArquivoINI,
                   "[Conexao]\r\nBanco=  Access  \r\nTab=\tx\t\r\nLongo=" + QByteArray(120, 'y') +
                       "\r\nPad=" + QByteArray(95, 'p') + "     zz\r\n");
    }
    testing_support::LauncherTestContext t;
};

TEST_F(ConfigStore, ReadsTrimBlanksOnlyAndSeeNinetyNineCharacters) {
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Banco"), "Access");
    // Section and key names match whatever their case.
    EXPECT_EQ(qv::LeINI(t.ctx, "conexao", "BANCO"), "Access");
    // Only blanks are trimmed; tabs at either end stay.
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Tab"), "\tx\t");
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Longo"), QString(99, 'y'));
    // The first 99 characters end in blanks, which the trim then removes.
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Pad"), QString(95, 'p'));
    // A missing key, section or file, or an empty path, reads as an empty string and shows no box.
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Nome"), "");
    EXPECT_EQ(qv::LeINI(t.ctx, "Email", "Zired"), "");
    t.ctx.strArquivoINI = t.ctx.programFolder + "/absent.ini";
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Banco"), "");
    t.ctx.strArquivoINI.clear();
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Banco"), "");
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(ConfigStore, WritePadsToOneHundredAndReadsBackBare) {
    qv::GravaINI(t.ctx, "Conexao", "Nome", " ALFA ");
    const QByteArray bytes = readBytes(t.ctx.strArquivoINI);
    // ALFA and 96 blanks make the trimmed value padded to 100 characters; the lines from SetUp
    // keep their bytes, Banco's blanks included.
    EXPECT_TRUE(bytes.contains("\r\nNome=ALFA" + QByteArray(96, ' ') + "\r\n"));
    EXPECT_TRUE(bytes.startsWith("[Conexao]\r\nBanco=  Access  \r\n"));
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Nome"), "ALFA");
    EXPECT_TRUE(t.ui.boxes().empty());
}

// A typed server name cannot add lines to the file: its line breaks are written as blanks.
TEST_F(ConfigStore, LineBreaksInAValueAddNoLines) {
    const QByteArray before = readBytes(t.ctx.strArquivoINI);
    qv::GravaINI(t.ctx, "Conexao", "Nome", "X\r\n[Conexao]\r\nBanco=Oracle");
    // With no Nome in the section yet, the line is appended after the last one; each CR LF pair
    // becomes one blank, and Banco still reads Access.
    EXPECT_EQ(readBytes(t.ctx.strArquivoINI),
              before + "Nome=X [Conexao] Banco=Oracle" + QByteArray(74, ' ') + "\r\n");
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Banco"), "Access");
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST_F(ConfigStore, FailedWriteShowsTheIniBoxAndGoesOn) {
    const QByteArray before = readBytes(t.ctx.strArquivoINI);
    // A read-only file makes the write fail: the file keeps its bytes and one stop box titled INI
    // gives section, key, padded value and path, separated by carriage returns.
    QFile::setPermissions(t.ctx.strArquivoINI, QFile::ReadOwner);
    qv::GravaINI(t.ctx, "Conexao", "Nome", "ALFA");
    EXPECT_EQ(readBytes(t.ctx.strArquivoINI), before);
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    const platform::BoxRecord& box = t.ui.boxes()[0];
    EXPECT_EQ(box.title, "INI");
    EXPECT_EQ(box.icon, platform::BoxIcon::Stop);
    EXPECT_EQ(box.buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(box.text,
              "Ocorreu um erro na gravação do registro interno!\rCabeçalho: Conexao\r"
              "Chave: Nome\rValor: ALFA" +
                  QString(96, ' ') + "\rArquivo: " + t.ctx.strArquivoINI);

    // No configuration file chosen: the write fails the same way.
    t.ui.clear();
    t.ctx.strArquivoINI.clear();
    qv::GravaINI(t.ctx, "Conexao", "Nome", "ALFA");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_TRUE(t.ui.boxes()[0].text.endsWith("\rArquivo: "));
}

TEST_F(ConfigStore, OverlongValueThrowsAndWritesNothing) {
    const QByteArray before = readBytes(t.ctx.strArquivoINI);
    // Trimmed to 100 characters the value is written, though a read then sees only its first 99.
    qv::GravaINI(t.ctx, "Conexao", "Nome", "  " + QString(100, 'n') + "  ");  // fits once trimmed
    EXPECT_EQ(qv::LeINI(t.ctx, "Conexao", "Nome"), QString(99, 'n'));
    const QByteArray fitted = readBytes(t.ctx.strArquivoINI);
    // 101 characters after trimming throw ValueTooLong, and the file keeps the bytes of the last
    // good write.
    EXPECT_THROW(qv::GravaINI(t.ctx, "Conexao", "Nome", QString(101, 'n')), qv::ValueTooLong);
    EXPECT_EQ(readBytes(t.ctx.strArquivoINI), fitted);
    EXPECT_NE(fitted, before);
    EXPECT_TRUE(t.ui.boxes().empty());
}

TEST(ConfigValue, ReadsAnyFileByPath) {
    testing_support::LauncherTestContext t;
    const QString file = t.ctx.programFolder + "/qv.ini";
    writeBytes(file, "[Email]\r\nZired= suporte@example.com \r\n");
    // The blanks around the value are trimmed here too.
    EXPECT_EQ(qv::readConfigValue(file, "Email", "Zired"), "suporte@example.com");
}

}  // namespace
