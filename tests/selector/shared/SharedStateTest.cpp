// The selector's shared values, the table-name qualifier, the record-set opener on SQLite and
// PostgreSQL, and the state list.

#include "platform/db/Error.h"
#include "selector/shared/SharedState_p.h"
#include "tests/support/DbEngines.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxRecord;
using platform::MousePointer;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
using platform::db::State;
using testing_support::DbEngine;

namespace {

struct Shared : ::testing::Test {
    ~Shared() override { brelux::resetShared(); }
};

// Each test starts and ends with a reset, so the fixture's destructor keeps values a test writes
// into the shared state from reaching later tests, whatever order they run in.
TEST_F(Shared, OneSetOfValuesStartingEmptyAndReset) {
    // Comparing addresses rather than contents shows that every call to shared() hands back the
    // same object.
    EXPECT_EQ(&brelux::shared(), &brelux::shared());
    brelux::SharedState& s = brelux::shared();
    EXPECT_FALSE(s.eSQLAtual);
    EXPECT_EQ(s.MarcadorEscolhido, 0);
    EXPECT_EQ(s.DadosAux, brelux::AuxData{});
    // Every field gets a value different from its start, so the checks after the reset show each
    // one going back rather than merely staying put.
    s.eSQLAtual = true;
    s.TabelaAtual = "dbo";
    s.SQLAtual = "select 1";
    s.MarcadorEscolhido = 7;
    s.DadosAux.Nome = "JOSÉ";
    s.DadosAux.Cep = 1310100;
    // The reference taken before the call still sees the cleared values, so resetShared resets the
    // existing object in place rather than swapping in another.
    brelux::resetShared();
    EXPECT_FALSE(s.eSQLAtual);
    EXPECT_EQ(s.TabelaAtual, "");
    EXPECT_EQ(s.SQLAtual, "");
    EXPECT_EQ(s.MarcadorEscolhido, 0);
    EXPECT_EQ(s.DadosAux, brelux::AuxData{});
}

TEST_F(Shared, QualificaTabelaWithTheFlagOffAndOn) {
    // With eSQLAtual false the name only gains one blank on each side, so callers can splice it
    // between keywords without adding their own.
    EXPECT_EQ(brelux::QualificaTabela("parametros"), " parametros ");
    brelux::shared().TabelaAtual = "dbo";
    EXPECT_EQ(brelux::QualificaTabela("pos"), " pos ");  // the qualifier alone does nothing
    brelux::shared().eSQLAtual = true;
    // The qualifier is used only when eSQLAtual is true and TabelaAtual is set, giving " dbo.pos
    // ".
    EXPECT_EQ(brelux::QualificaTabela("pos"), " dbo.pos ");
    // The padding adds to the blanks already in the text, so each side of the table name ends up
    // with two blanks.
    EXPECT_EQ("select * from " + brelux::QualificaTabela("clifor") + " where",
              "select * from  dbo.clifor  where");
    brelux::shared().TabelaAtual.clear();
    // The flag alone decides whether the dot is written: with an empty qualifier the result is "
    // .pos ".
    EXPECT_EQ(brelux::QualificaTabela("pos"), " .pos ");
}

TEST(Estados, IndiceUF) {
    // The list holds 27 codes and IndiceUF is its inverse, giving each code its own position.
    ASSERT_EQ(brelux::stateCodes().size(), 27);
    for (int i = 0; i < 27; ++i) EXPECT_EQ(brelux::IndiceUF(brelux::stateCodes()[i]), i);
    EXPECT_EQ(brelux::IndiceUF("AC"), 0);
    EXPECT_EQ(brelux::IndiceUF("SP"), 25);
    EXPECT_EQ(brelux::IndiceUF("TO"), 26);
    // The match is exact: lower case, a leading blank, an unknown code and the empty text all give
    // -1.
    EXPECT_EQ(brelux::IndiceUF("sp"), -1);
    EXPECT_EQ(brelux::IndiceUF(""), -1);
    EXPECT_EQ(brelux::IndiceUF(" SP"), -1);
    EXPECT_EQ(brelux::IndiceUF("XX"), -1);
}

// Runs once per engine; each run makes a table under a unique name with two rows, one holding an
// apostrophe written doubled in the SQL literal.
class AbreRegistros : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override {
        // The scripted UI records AbreRegistros's boxes and pointer changes; TearDown takes it
        // away again.
        brelux::setUi(&ui);
        REQUIRE_ENGINE(setup, GetParam(), dir.path(), 5000);
        cn.open(setup.connectionString);
        table = testing_support::uniqueTableName("clifor");
        cn.execute(QStringLiteral("CREATE TABLE %1 (cf_codigo VARCHAR(10), cf_nome VARCHAR(60))")
                       .arg(table));
        cn.execute(QStringLiteral("INSERT INTO %1 VALUES ('1', 'JOSÉ DA SILVA'), ('2', 'O''BRIEN')")
                       .arg(table));
    }
    void TearDown() override {
        brelux::setUi(nullptr);
        // The table is dropped only over an open connection, so a setup that stopped before
        // opening adds no second failure.
        if (cn.state() == State::Open) cn.execute(QStringLiteral("DROP TABLE %1").arg(table));
    }

    // The description the engine gives for the text, read by opening it directly.
    QString failureOf(const QString& sql) {
        // Asking the engine itself keeps the expected box text free of wording that differs
        // between SQLite and PostgreSQL.
        try {
            Recordset direct;
            direct.open(sql, cn);
        } catch (const platform::db::Error& e) {
            return e.description();
        }
        // Reached only when the bad text opened; the test is marked failed and an empty
        // description returned.
        ADD_FAILURE() << "opened: " << sql.toStdString();
        return {};
    }

    QString all() const { return QStringLiteral("select * from %1 order by cf_codigo").arg(table); }

    QTemporaryDir dir;
    platform::ScriptedUiService ui{QStringLiteral("Host")};
    platform::db::Connection cn;
    QString table;
};

TEST_P(AbreRegistros, AFailureShowsTheBoxAndPutsTheDefaultPointerBack) {
    const QString bad = QStringLiteral("select * from %1 wher cf_codigo = '1'").arg(table);
    // The box holds the fixed message, a carriage return and the engine's description, with the
    // Stop icon, an OK button and the title.
    const BoxRecord box{QStringLiteral("Não foi possível abrir a tabela!\r") + failureOf(bad),
                        BoxIcon::Stop, BoxButtons::Ok, platform::BoxAnswer::Ok,
                        QStringLiteral("[OCX] - Erro na Abertura")};
    // Both starting pointers are tried because the failure path ends on the default pointer either
    // way.
    for (const MousePointer before : {MousePointer::Default, MousePointer::Hourglass}) {
        SCOPED_TRACE(int(before));
        ui.setPointer(before);
        // The length after the test's own setPointer marks where the slice compared below begins,
        // so only AbreRegistros's changes are checked.
        const std::size_t set = ui.pointerHistory().size();
        ui.clear();
        Recordset rs;
        rs.open(all(), cn);  // an open record set is closed first, and stays closed
        EXPECT_FALSE(brelux::AbreRegistros(rs, bad, cn, 1));
        EXPECT_EQ(rs.state(), State::Closed);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0], box);
        EXPECT_EQ(ui.pointer(), MousePointer::Default);
        // From Default the history gains Hourglass then Default; from Hourglass it gains only
        // Default.
        const std::vector<MousePointer> expected =
            before == MousePointer::Default
                ? std::vector{MousePointer::Hourglass, MousePointer::Default}
                : std::vector{MousePointer::Default};
        EXPECT_EQ(
            std::vector(ui.pointerHistory().begin() + qsizetype(set), ui.pointerHistory().end()),
            expected);
    }
}

TEST_P(AbreRegistros, OpensInTheThreeModes) {
    struct ModeCase {
        qint32 mode;
        CursorType cursor;
        LockType lock;
    };
    Recordset rs;
    // Mode 0 gives a dynamic optimistic cursor, 1 a static read-only one, and 2 a dynamic
    // pessimistic one.
    for (const ModeCase m : {ModeCase{0, CursorType::Dynamic, LockType::Optimistic},
                             ModeCase{1, CursorType::Static, LockType::ReadOnly},
                             ModeCase{2, CursorType::Dynamic, LockType::Pessimistic}}) {
        SCOPED_TRACE(m.mode);
        // Each opening finds the record set open over the previous one.
        ASSERT_TRUE(brelux::AbreRegistros(rs, all(), cn, m.mode));
        EXPECT_EQ(rs.state(), State::Open);
        EXPECT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs.field("cf_nome").text(), "JOSÉ DA SILVA");
        EXPECT_EQ(rs.cursorType(), m.cursor);
        EXPECT_EQ(rs.lockType(), m.lock);
    }
    // Values bound to placeholders, so a typed apostrophe is only data.
    ASSERT_TRUE(
        brelux::AbreRegistros(rs, QStringLiteral("select * from %1 where cf_nome = ?").arg(table),
                              cn, 1, {QStringLiteral("O'BRIEN")}));
    EXPECT_EQ(rs.field("cf_codigo").text(), "2");
    EXPECT_TRUE(ui.boxes().empty());
    // The pointer went to the hourglass and back for each opening.
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
    // Four openings starting from the default pointer, each adding Hourglass then Default, make 8
    // entries.
    EXPECT_EQ(ui.pointerHistory().size(), 8u);
}

TEST_P(AbreRegistros, AnHourglassAlreadyOnStaysOn) {
    ui.setPointer(MousePointer::Hourglass);
    Recordset rs;
    EXPECT_TRUE(brelux::AbreRegistros(rs, all(), cn, 1));
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(ui.pointer(), MousePointer::Hourglass);
    // On success with the hourglass already on, nothing is added beyond the test's own setting.
    EXPECT_EQ(ui.pointerHistory(), std::vector{MousePointer::Hourglass});
}

TEST_P(AbreRegistros, AnotherModeOpensNothing) {
    Recordset rs;
    rs.open(all(), cn);
    // Any mode outside 0 to 2 closes the open record set and returns true without reading the
    // text, so even "not even sql" shows no box.
    EXPECT_TRUE(brelux::AbreRegistros(rs, all(), cn, 5));
    EXPECT_EQ(rs.state(), State::Closed);
    EXPECT_TRUE(brelux::AbreRegistros(rs, QStringLiteral("not even sql"), cn, -1));
    EXPECT_EQ(rs.state(), State::Closed);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
}

// Each instantiation is named after its engine, so failures say which engine ran.
std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return testing_support::engineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, AbreRegistros,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), engineName);

}  // namespace
