#include "launcher/signin/Conexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::writeBytes;

namespace {

struct KindCase {
    const char* name;
    const char* banco;  // value of "Banco"
    const char* usuario;
    const char* senha;
    const char* servidor;
    const char* conexao;         // the assembled connection string; <QV>: the launcher's folder
    const char* servidorDepois;  // the server field afterwards
};

class MontaConexaoCase : public ::testing::TestWithParam<KindCase> {};

TEST_P(MontaConexaoCase, AssemblesTheStringForTheKind) {
    testing_support::LauncherTestContext t;
    t.ctx.strArquivoINI = t.ctx.programFolder + "/qv.ini";
    writeBytes(t.ctx.strArquivoINI,
               QByteArray("[Conexao]\r\nBanco=") + GetParam().banco +
                   "\r\nAccess=Provider=SQLite;Data Source=empresa.db\r\n"
                   "SQLServer=Data Source=\r\nSQLServer1=;Initial Catalog=X\r\n"
                   "Oracle=Provider=ODBC;Pwd=\r\nOracle1=;Uid=\r\nOracle2=;Dbq=\r\nOracle3=;Driver="
                   "{Ora}\r\n"
                   "Postgres=Provider=PostgreSQL;Database=empresa\r\nNome=ALFA\r\n");
    QString servidor = QString::fromUtf8(GetParam().servidor);
    qv::MontaConexao(t.ctx, QString::fromUtf8(GetParam().usuario),
                     QString::fromUtf8(GetParam().senha), servidor);
    EXPECT_EQ(t.ctx.strConexao,
              QString::fromUtf8(GetParam().conexao).replace("<QV>", t.ctx.programFolder));
    EXPECT_EQ(servidor, QString::fromUtf8(GetParam().servidorDepois));
    EXPECT_EQ(t.ctx.strSql, QString::fromUtf8(GetParam().banco).trimmed());
    EXPECT_FALSE(t.ctx.cnConexao);  // assembling opens nothing
    EXPECT_TRUE(t.ui.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MontaConexaoCase,
    ::testing::Values(
        // A relative database file lies in the launcher's folder.
        KindCase{"AccessWholeAndServerEmptied", "Access", "ana", "Senha1", "BETA",
                 "Provider=SQLite;Data Source={<QV>/empresa.db}", ""},
        KindCase{"SqlServerPutsTheServerBetween", "SQLServer", "ana", "Senha1", "ALFA",
                 "Data Source=ALFA;Initial Catalog=X", "ALFA"},
        KindCase{"SqlServerKeepsTheServerAsTyped", "SQLServer", "ana", "x", " ALFA ",
                 "Data Source= ALFA ;Initial Catalog=X", " ALFA "},
        KindCase{"OraclePasswordUserServer", "Oracle", "ana", "Se nha", "ORA1",
                 "Provider=ODBC;Pwd=Se nha;Uid=ana;Dbq=ORA1;Driver={Ora}", "ORA1"},
        // Another letter case is another kind: the key of that name is read whole (the profile
        // finds the "SQLServer" entry, keys match without regard to case).
        KindCase{"OtherCaseIsUsedWhole", "sqlserver", "ana", "x", "ALFA", "Data Source=", "ALFA"},
        KindCase{"OtherKindWhole", "Postgres", "ana", "x", "ALFA",
                 "Provider=PostgreSQL;Database=empresa", "ALFA"},
        KindCase{"EmptyKindEmptyString", "", "ana", "x", "ALFA", "", "ALFA"},
        KindCase{"KindWithoutKey", "Informix", "ana", "x", "ALFA", "", "ALFA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BDTabela, OneBlankOnEachSide) {
    EXPECT_EQ(qv::BDTabela("usuario_system"), " usuario_system ");
    EXPECT_EQ("select * from " + qv::BDTabela("usuario_system") + " where login_id like 'ana'",
              "select * from  usuario_system  where login_id like 'ana'");
}

TEST(AbreConexao, CreatesOnFirstUseAndReopensWithTheNewString) {
    testing_support::LauncherTestContext t;
    const QString good = t.dir.path() + "/empresa.db";
    QFile(good).open(QIODevice::WriteOnly);
    const QString other = t.dir.path() + "/outra.db";
    QFile(other).open(QIODevice::WriteOnly);

    // A first OK whose string names a missing file: the failure reaches the caller.
    t.ctx.strConexao = "Provider=SQLite;Data Source=" + t.dir.path() + "/falta.db";
    try {
        qv::AbreConexao(t.ctx);
        FAIL() << "opened";
    } catch (const platform::db::Error& e) {
        EXPECT_EQ(e.number(), platform::db::errors::CannotConnect);
    }
    ASSERT_TRUE(t.ctx.cnConexao);
    platform::db::Connection* const cn = t.ctx.cnConexao.get();
    EXPECT_EQ(cn->state(), platform::db::State::Closed);

    // A second OK: nothing to close, the new string opens.
    t.ctx.strConexao = "Provider=SQLite;Data Source=" + good;
    qv::AbreConexao(t.ctx);
    EXPECT_EQ(t.ctx.cnConexao.get(), cn);
    EXPECT_EQ(cn->state(), platform::db::State::Open);
    EXPECT_EQ(cn->connectionString(), t.ctx.strConexao);
    EXPECT_EQ(cn->cursorLocation(), platform::db::CursorLocation::Client);
    EXPECT_EQ(cn->mode(), 0);

    // Open already: closed first, then opened with the newest string.
    t.ctx.strConexao = "Provider=SQLite;Data Source=" + other;
    qv::AbreConexao(t.ctx);
    EXPECT_EQ(cn->state(), platform::db::State::Open);
    EXPECT_EQ(cn->connectionString(), t.ctx.strConexao);
    EXPECT_TRUE(t.ui.boxes().empty());
}

// A server pair in the server field and the ports in the configuration: the string reaches the
// connection whole, and the server that is down is passed over for the next one.
TEST(AbreConexao, HostListFromTheServerFieldAndTheConfiguration) {
    REQUIRE_PG_SERVER(pg);
    testing_support::LauncherTestContext t;
    t.ctx.strArquivoINI = t.ctx.programFolder + "/qv.ini";
    const QString ports = QStringLiteral("1,%1").arg(pg.port);  // nothing listens on port 1
    writeBytes(t.ctx.strArquivoINI,
               ("[Conexao]\r\nBanco=SQLServer\r\nSQLServer=Provider=PostgreSQL;Host=\r\n"
                "SQLServer1=;Port=" +
                ports + ";Database=" + pg.database + ";User ID=" + pg.user +
                ";Target Session Attrs=read-write\r\n")
                   .toUtf8());
    QString servidor = pg.host + "," + pg.host;
    qv::MontaConexao(t.ctx, "ana", "x", servidor);
    EXPECT_EQ(t.ctx.strConexao, "Provider=PostgreSQL;Host=" + pg.host + "," + pg.host +
                                    ";Port=" + ports + ";Database=" + pg.database +
                                    ";User ID=" + pg.user + ";Target Session Attrs=read-write");
    t.ctx.strConexao += ";Password=" + pg.password;
    qv::AbreConexao(t.ctx);
    platform::db::Recordset rs;
    rs.open("SELECT 1 AS um", *t.ctx.cnConexao);
    EXPECT_EQ(rs.field("um").text(), "1");
}

}  // namespace
