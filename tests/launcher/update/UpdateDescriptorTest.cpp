#include "launcher/update/UpdateDescriptor.h"
#include "tests/launcher/update/UpdateTestHelpers.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::readBytes;
using testing_support::writeBytes;
using update_test::install;

namespace {

class UpdateDescriptor : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/Apoio");
    QString file = folder + QStringLiteral("/ATUALIZA.DAT");
    void SetUp() override { QDir().mkpath(folder); }
};

TEST_F(UpdateDescriptor, FiveLinesWithCrLfInWindows1252ReplacingAnOlderFileWhole) {
    writeBytes(file, QByteArray("old line\r\n").repeated(20));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // The folder given without its trailing separator still names the same file.
    for (const QString& pasta : {folder + QChar('/'), folder}) {
        ASSERT_TRUE(qv::GeraArquivo(QStringLiteral("QVAPOIO"), QStringLiteral("QVAPOIO.EXE"), pasta,
                                    QStringLiteral(" \\\\Servidor\\Atualizações € "),
                                    QStringLiteral("C:\\Zired Upd\\Ação.exe"), nullptr));
        EXPECT_EQ(readBytes(file), "QVAPOIO\r\nQVAPOIO.EXE\r\n" + pasta.toLatin1() +
                                       "\r\n \\\\Servidor\\Atualiza\xE7\xF5"
                                       "es \x80 \r\nC:\\Zired Upd\\A\xE7\xE3o.exe\r\n");
    }
    // Nothing is left beside it, and the older file's access rights are kept.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("ATUALIZA.DAT")});
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7077,  // owner, group, others
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// A write killed at random moments leaves the older descriptor or the new one, and nothing beside.
TEST_F(UpdateDescriptor, AKilledWriteLeavesOneWholeFileAndNothingElse) {
    const QString older = QStringLiteral("X").repeated(50000);
    ASSERT_TRUE(qv::GeraArquivo("A", "A.EXE", folder, older, "D"));
    const QByteArray before = readBytes(file);
    QString failure;
    const int held = testing_support::killAtRandom(
        [&] {
            for (;;) qv::GeraArquivo("B", "B.EXE", folder, "C", "D");
        },
        [&] {
            const QByteArray now = readBytes(file);
            if (now != before && now != "B\r\nB.EXE\r\n" + folder.toLatin1() + "\r\nC\r\nD\r\n")
                failure = "the descriptor is neither the old nor the new one";
            const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
            if (names != QStringList{"ATUALIZA.DAT"}) failure = "in the folder: " + names.join(' ');
            // The next kill starts from the older file again.
            qv::GeraArquivo("A", "A.EXE", folder, older, "D");
            return failure.isEmpty();
        },
        100, 3000);
    EXPECT_EQ(held, 100) << failure.toStdString();
}

TEST_F(UpdateDescriptor, FailureGivesTheReasonAndKeepsWhatWasThere) {
    // A descriptor path taken by a folder fails for every user, root included.
    QDir().mkpath(file);
    QString motivo;
    EXPECT_FALSE(qv::GeraArquivo("A", "B", folder + QChar('/'), "C", "D", &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_TRUE(QFileInfo(file).isDir());

    motivo.clear();
    EXPECT_FALSE(
        qv::GeraArquivo("A", "B", dir.path() + QStringLiteral("/missing/"), "C", "D", &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(update_test::descriptorsUnder(dir.path()), QStringList{});
}

TEST_F(UpdateDescriptor, ReadOnlyFolderFailsAndKeepsTheOlderFile) {
    const QString other = dir.path() + QStringLiteral("/Caixa");
    writeBytes(other + QStringLiteral("/ATUALIZA.DAT"), "older\r\n");
    // Folder permissions bind an ordinary user only: under root the writes run as "nobody",
    // who may pass through the test's folder and owns Caixa.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther);
    const auto writes = [&] {
        QString motivo;
        const bool written = qv::GeraArquivo("A", "B", other + QChar('/'), "C", "D", &motivo);
        return written == motivo.isEmpty() && written;
    };
    QFile::setPermissions(other, QFile::ReadOwner | QFile::ExeOwner);
    const auto readOnly = testing_support::asUnprivileged(writes, other);
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!readOnly) GTEST_SKIP() << "no unprivileged user to write as";
    EXPECT_FALSE(*readOnly);
    EXPECT_EQ(readBytes(other + QStringLiteral("/ATUALIZA.DAT")), "older\r\n");
    EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ATUALIZA.DAT")});
    // The same user writes it once the folder is writable again.
    EXPECT_EQ(testing_support::asUnprivileged(writes, other), std::optional<bool>(true));
}

TEST_F(UpdateDescriptor, InstalledModulesAreFoundWhateverTheirLetterCase) {
    const QString launcher = dir.path() + QStringLiteral("/QV");
    install(launcher, "apoio/qvapoio.exe");
    install(launcher, "CAIXA/QVCAIXA.EXE");
    install(launcher, "Relatorios/QVRelatorios.exe");
    QDir().mkpath(launcher + "/Vendas");                 // folder without its program
    QDir().mkpath(launcher + "/Estoque/QVEstoque.exe");  // a folder, not a program file
    install(launcher, "Pneus/QVPneus.exe.bak");
    install(launcher, "Farma/.QVFarma.exe");
    install(launcher, "Cadastros/QVCadastros.exe");
    install(dir.path(), "ContasPagar/QVPagar.exe");  // beside the launcher's folder, not below
    install(launcher, "bancos/QVBancos.exe");        // the folder that holds the program wins
    QDir().mkpath(launcher + "/BANCOS");
    install(launcher, "sngpc/QVSngpc.exe");  // two that hold it: the table's spelling wins
    install(launcher, "Sngpc/QVSNGPC.exe");

    const QString l = launcher + QChar('/');
    const std::vector<qv::DescriptorEntry> expected{
        {"QV-K7", "QV-K7.EXE", l},
        {"QVAPOIO", "QVAPOIO.EXE", l + "apoio/"},
        {"QVRELATORIOS", "QVRELATORIOS.EXE", l + "Relatorios/"},
        {"QVCADASTROS", "QVCADASTROS.EXE", l + "Cadastros/"},
        {"QVBANCOS", "QVBANCOS.EXE", l + "bancos/"},
        {"QVCAIXA", "QVCAIXA.EXE", l + "CAIXA/"},
        {"QVSNGPC", "QVSNGPC.EXE", l + "Sngpc/"},
    };
    EXPECT_EQ(qv::descriptorSet(launcher), expected);
}

}  // namespace
