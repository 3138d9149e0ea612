// The demo database builder, run as a program, on SQLite and on PostgreSQL.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "selector/control/SearchQuery.h"
#include "tests/support/DbEngines.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbEngine;

namespace {

// Check digits recomputed independently of the builder: weights counted from the right; a capital
// letter of an alphanumeric CNPJ counts its character code minus 48.
bool checkDigitsHold(const QString& punctuated) {
    // Keeps only digits and capital letters, so a punctuated CPF reduces to 11 characters and a
    // CNPJ to 14; any other length fails.
    QString d;
    for (QChar c : punctuated)
        if (c.isDigit() || (c >= 'A' && c <= 'Z')) d += c;
    if (d.size() != 11 && d.size() != 14) return false;
    const bool cpf = d.size() == 11;
    // The last two characters are the check digits. Each is recomputed over every character before
    // it, so the second also covers the first.
    for (int check = d.size() - 2; check < d.size(); ++check) {
        int sum = 0;
        // Weights start at 2 on the nearest character and grow leftwards. A CPF lets them reach 10
        // and 11; a CNPJ wraps back to 2 after 9, giving 5,4,3,2,9,8,7,6,5,4,3,2 over twelve
        // characters.
        for (int i = check - 1, w = 2; i >= 0; --i, ++w) {
            if (!cpf && w > 9) w = 2;
            sum += (d[i].unicode() - '0') * w;
        }
        const int r = sum % 11;
        // For 123.456.789-09 the first sum is 210, remainder 1, so the digit is 0; the second sum
        // is 255, remainder 2, so the digit is 9.
        if (d[check].unicode() - '0' != (r < 2 ? 0 : 11 - r)) return false;
    }
    return true;
}

// Each valid number is paired with one whose check digits are altered, covering a CPF, an
// all-digit CNPJ and an alphanumeric CNPJ.
TEST(CheckDigits, KnownNumbers) {
    EXPECT_TRUE(checkDigitsHold("123.456.789-09"));
    EXPECT_FALSE(checkDigitsHold("123.456.789-08"));
    EXPECT_TRUE(checkDigitsHold("12.345.678/0001-95"));
    EXPECT_FALSE(checkDigitsHold("12.345.678/0001-59"));
    EXPECT_TRUE(checkDigitsHold("12.ABC.345/01DE-35"));
    EXPECT_FALSE(checkDigitsHold("12.ABC.345/01DE-36"));
}

struct BuilderRun {
    int exitCode;
    QString errors;
};

BuilderRun runBuilder(const QStringList& arguments, const QString& pgPassword = {}) {
    QProcess p;
    // PGPASSWORD is set only when a password is given; otherwise the builder inherits this
    // process's environment.
    if (!pgPassword.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", pgPassword);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(QV_DEMODB_PROGRAM), arguments);
    p.waitForFinished(120000);
    // A run that did not exit normally reports -1, so only a real exit code of 0 passes. Standard
    // error is kept for the failure message.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

class DemoDb : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override {
        // On SQLite each test builds a new database file in its own temporary folder and connects
        // to it.
        if (GetParam() == DbEngine::SQLite) {
            file = dir.path() + "/empresa.db";
            const BuilderRun run = runBuilder({"--sqlite", file});
            ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
            cn.open("Provider=SQLite;Data Source=" + file);
            return;
        }
        // Without a configured PostgreSQL server the test is skipped here.
        REQUIRE_PG_SERVER(pg);
        // Lower-cased because PostgreSQL folds unquoted identifiers to lower case, and
        // IndexesOfTheSearches compares this name with pg_indexes.schemaname.
        schema = testing_support::uniqueTableName("demo").toLower();
        // The two-argument arg fills %3 and %4 with the database and the user.
        const QString where = QStringLiteral("Host=%1;Port=%2;Database=%3;User ID=%4")
                                  .arg(pg.host)
                                  .arg(pg.port)
                                  .arg(pg.database, pg.user);
        const BuilderRun run = runBuilder({"--pg", where, "--schema", schema}, pg.password);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        cn.open("Provider=PostgreSQL;" + where + ";Password=" + pg.password);
        // Puts the test's schema first, so the unqualified table names in the tests resolve inside
        // it.
        cn.execute("SET search_path TO " + schema);
    }
    void TearDown() override {
        // Only a PostgreSQL run has a schema to drop, and CASCADE removes its tables with it. The
        // SQLite file goes away with the temporary folder.
        if (!schema.isEmpty() && cn.state() == State::Open)
            cn.execute("DROP SCHEMA " + schema + " CASCADE");
    }

    QTemporaryDir dir;
    QString file;
    QString schema;
    Connection cn;
};

// Checks the demo accounts: each password holds a capital letter, exactly one user is a
// supervisor, and the login with an apostrophe is found through a bound parameter.
TEST_P(DemoDb, UsersForTheSignIn) {
    Recordset rs;
    rs.open("usuario_system", cn);
    EXPECT_GE(rs.recordCount(), 3);
    int supervisors = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString senha = rs.field("senha").text();
        EXPECT_NE(senha, senha.toLower()) << "no capital in " << senha.toStdString();
        if (rs.field("supervisor").number() != 0) ++supervisors;
    }
    EXPECT_EQ(supervisors, 1);
    rs.close();
    rs.open("select * from usuario_system where login_id = ?", cn, CursorType::Static,
            LockType::ReadOnly, {QStringLiteral("O'Brien")});
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_P(DemoDb, PartiesHaveValidDocumentsAndSomeAreDisabled) {
    Recordset rs;
    // A default build is expected to hold three hundred parties, each with a valid and distinct
    // document.
    rs.open("select * from clifor order by cf_codigo", cn);
    EXPECT_EQ(rs.recordCount(), 300);
    QSet<QString> documents;
    int disabled = 0, companies = 0, withoutAlias = 0, alphanumeric = 0, accented = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString docto = rs.field("cf_docto").text();
        EXPECT_TRUE(checkDigitsHold(docto)) << docto.toStdString();
        documents.insert(docto);
        // A punctuated CNPJ has 18 characters and a CPF 14.
        if (docto.size() == 18) ++companies;
        if (docto.contains(QRegularExpression("[A-Z]"))) ++alphanumeric;
        if (rs.field("cf_nome").text().contains(QRegularExpression("[ÁÂÃÉÊÍÓÔÕÚÇ]"))) ++accented;
        const QString nome = rs.field("cf_nome").text();
        EXPECT_EQ(nome, nome.toUpper());  // the search upper-cases the typed name
        EXPECT_EQ(rs.field("cf_uf").text().size(), 2);
        const QString flag = rs.field("cf_desabilitado").text();
        EXPECT_TRUE(flag == "N" || flag == "S");
        if (flag == "S") ++disabled;
        if (rs.field("cf_apelido").isNull()) ++withoutAlias;
    }
    EXPECT_EQ(documents.size(), 300);
    // These bounds check only that each kind occurs in a plausible share, so regenerating the data
    // within those shares keeps the test passing.
    EXPECT_GT(disabled, 0);
    EXPECT_LT(disabled, 60);
    EXPECT_GT(companies, 30);
    EXPECT_GT(withoutAlias, 0);
    EXPECT_GE(alphanumeric, 3);
    EXPECT_GT(accented, 10);
    rs.close();
    // The first fixed party, with CPF 123.456.789-09, must be enabled.
    rs.open(
        "select cf_nome from clifor where cf_desabilitado = 'N' and cf_docto = '123.456.789-09'",
        cn);
    EXPECT_EQ(rs.recordCount(), 1);
}

// The selector's search by name (key upper-cased, the column compared as stored) lists several
// parties, without the disabled one; the fixed alphanumeric company is found by its document.
TEST_P(DemoDb, SearchesWorthTrying) {
    Recordset rs;
    // A name search as the selector runs it: enabled parties whose upper-case name contains the
    // key.
    rs.open(
        "select * from  clifor  where cf_desabilitado = 'N' and cf_nome like '%SILVA%' order "
        "by cf_nome",
        cn);
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) names << rs.field("cf_nome").text();
    EXPECT_GE(names.size(), 6);
    for (const char* name : {"ANTÔNIO SILVA PEREIRA", "JOSÉ DA SILVA", "MARIA APARECIDA DA SILVA",
                             "SILVA & SOUZA COMÉRCIO DE PNEUS LTDA"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(names.contains(QString::fromUtf8("JOSÉ DA SILVA JÚNIOR")));  // disabled
    EXPECT_FALSE(names.contains(QString::fromUtf8("CONCEIÇÃO SILVEIRA")));
    rs.close();
    // This fixed company has an alphanumeric CNPJ. Its third to fifth places are letters, which
    // the pattern checks right after the first two digits.
    rs.open("select cf_docto from clifor where cf_nome = 'ESTRELA DO SUL TECNOLOGIA LTDA'", cn);
    ASSERT_EQ(rs.recordCount(), 1);
    const QString docto = rs.field("cf_docto").text();
    EXPECT_TRUE(docto.contains(QRegularExpression("^[0-9]{2}\\.[A-Z]{3}\\.")))
        << docto.toStdString();
}

TEST_P(DemoDb, IndexesOfTheSearches) {
    const bool sqlite = GetParam() == DbEngine::SQLite;
    Recordset rs;
    QStringList indexes;
    if (sqlite) {
        // Matches every entry whose table name starts with clifor, so the word index's own tables
        // and the triggers on clifor are listed too.
        rs.open("select name from sqlite_master where tbl_name like 'clifor%'", cn);
    } else {
        // Restricted to this test's schema, since other schemas on the same server may hold a
        // clifor table as well.
        rs.open(
            "select indexname as name from pg_indexes where tablename = 'clifor' and "
            "schemaname = ?",
            cn, CursorType::Static, LockType::ReadOnly, {schema});
    }
    for (; !rs.eof(); rs.moveNext()) indexes << rs.field("name").text();
    QStringList wanted = {"clifor_docto", "clifor_fone", "clifor_docto_folded", "clifor_fone_tail"};
    // SQLite relies on a word index kept current by insert, delete and update triggers. PostgreSQL
    // relies on trigram and folded indexes on the name and the alias.
    wanted << (sqlite ? QStringList{"clifor_search", "clifor_search_id", "clifor_search_insert",
                                    "clifor_search_delete", "clifor_search_update"}
                      : QStringList{"clifor_nome_trgm", "clifor_apelido_trgm", "clifor_nome_folded",
                                    "clifor_apelido_folded"});
    for (const QString& name : wanted) EXPECT_TRUE(indexes.contains(name)) << name.toStdString();
    if (sqlite) {
        // The word index holds every party, by its code.
        rs.close();
        rs.open("select (select count(*) from clifor_search), (select count(*) from clifor)", cn);
        EXPECT_EQ(rs.field(0).number(), rs.field(1).number());
        return;
    }
    // The search's own query, as it runs, can use them (the table is small, so the scan is ruled
    // out).
    cn.execute("SET enable_seqscan = off");
    for (const QString& mode : {brelux::kModeName, brelux::kModeAlias}) {
        // Builds the search for the key silva in each mode and explains it with its own bound
        // parameters.
        const brelux::PartyQuery query =
            brelux::searchQuery(mode, "silva", "clifor", "", brelux::SqlDialect::PostgreSQL);
        rs.close();
        rs.open("explain " + query.bound, cn, CursorType::Static, LockType::ReadOnly,
                query.parameters);
        QString plan;
        for (; !rs.eof(); rs.moveNext()) plan += rs.field(0).text() + "\n";
        const QString index =
            mode == brelux::kModeName ? "clifor_nome_trgm" : "clifor_apelido_trgm";
        EXPECT_TRUE(plan.contains(index)) << plan.toStdString();
    }
    cn.execute("SET enable_seqscan = on");
}

// The statements printed for an administrator make the indexes on a company's own party table,
// which another program made and filled: the word index takes its parties and, through its
// triggers, those written later.
TEST(DemoDbStatements, SearchIndexesOnACompanysOwnTable) {
    QTemporaryDir dir;
    // Opening the file for writing creates it empty before the connection is made.
    QFile(dir.path() + "/empresa.db").open(QIODevice::WriteOnly);
    Connection cn;
    cn.open("Provider=SQLite;Data Source=" + dir.path() + "/empresa.db");
    cn.execute(
        "CREATE TABLE clifor (cf_codigo VARCHAR(10), cf_nome VARCHAR(60), cf_apelido "
        "VARCHAR(40), cf_docto VARCHAR(18), cf_fone VARCHAR(16))");
    cn.execute(
        "INSERT INTO clifor VALUES ('1', 'JOSÉ DA SILVA', 'ZÉ', '123.456.789-09', "
        "'(11) 98765-4321')");
    QProcess p;
    // With this option the builder prints statements instead of building a database. They are
    // split where a semicolon ends a line.
    p.start(QStringLiteral(QV_DEMODB_PROGRAM), {"--search-indexes", "sqlite"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    const QStringList statements =
        QString::fromUtf8(p.readAllStandardOutput()).split(";\n", Qt::SkipEmptyParts);
    ASSERT_GE(statements.size(), 5);
    for (const QString& statement : statements) cn.execute(statement);
    // This row is inserted after the statements ran, so only the triggers can bring it into the
    // word index.
    cn.execute("INSERT INTO clifor VALUES ('2', 'CONCEIÇÃO ARAÚJO', NULL, NULL, NULL)");
    Recordset rs;
    // The key araujo finds ARAÚJO, so the word index matches without accents. Its rowid is joined
    // to the party codes through clifor_search_id.
    rs.open(
        "select c.cf_codigo from clifor_search('cf_nome : (\"silva\" OR \"araujo\")') s "
        "join clifor_search_id c on c.id = s.rowid order by 1",
        cn);
    QStringList codes;
    for (; !rs.eof(); rs.moveNext()) codes << rs.field(0).text();
    EXPECT_EQ(codes, (QStringList{"1", "2"}));
    // The same QProcess runs again, now for PostgreSQL. Its output must start by enabling pg_trgm
    // and must hold four indexes.
    p.start(QStringLiteral(QV_DEMODB_PROGRAM), {"--search-indexes", "postgresql"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString postgres = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(postgres.startsWith("CREATE EXTENSION IF NOT EXISTS pg_trgm;\n"));
    EXPECT_EQ(postgres.count("CREATE INDEX"), 4);
}

// Reads back rows from DemoData's parameters and card operators: position 15 of table 0, and
// exactly one operator without an abbreviation.
TEST_P(DemoDb, ParameterFifteenAndCardOperators) {
    Recordset rs;
    rs.open(" select par_descricao from  parametros  where par_tabela = 0 and par_posicao = '15'",
            cn);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("par_descricao").text(), "1,2,3,4,5,6");
    rs.close();
    rs.open("select pos_abrev from  pos  where not pos_abrev is null order by pos_abrev ", cn);
    EXPECT_GE(rs.recordCount(), 2);
    rs.close();
    rs.open("select count(*) as n from pos where pos_abrev is null", cn);
    EXPECT_EQ(rs.field("n").number(), 1);
}

TEST_P(DemoDb, AnExistingDatabaseIsKeptUnlessReplaced) {
    if (GetParam() != DbEngine::SQLite) {
        const auto pg = *testing_support::pgServer();  // SetUp skipped the test without it
        const QString where = QStringLiteral("Host=%1;Port=%2;Database=%3;User ID=%4")
                                  .arg(pg.host)
                                  .arg(pg.port)
                                  .arg(pg.database, pg.user);
        // A second build over the existing schema must fail without --replace. With --replace and
        // ten parties it rebuilds.
        EXPECT_NE(runBuilder({"--pg", where, "--schema", schema}, pg.password).exitCode, 0);
        const BuilderRun again = runBuilder(
            {"--pg", where, "--schema", schema, "--replace", "--parties", "10"}, pg.password);
        EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    } else {
        // The connection is closed before the builder runs on the file. Comparing the file's bytes
        // shows that the refused run left it untouched.
        cn.close();
        const QByteArray before = testing_support::readBytes(file);
        EXPECT_NE(runBuilder({"--sqlite", file}).exitCode, 0);
        EXPECT_EQ(testing_support::readBytes(file), before);
        EXPECT_EQ(runBuilder({"--sqlite", file, "--replace", "--parties", "10"}).exitCode, 0);
        cn.open();
    }
    Recordset rs;
    rs.open("clifor", cn);
    // Both engines must now hold only the ten parties of the replacement build.
    EXPECT_EQ(rs.recordCount(), 10);
}

std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return testing_support::engineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoDb, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL),
                         engineName);

}  // namespace
