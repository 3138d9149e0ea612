// The search, the lookup by document and the key box, on the demo database with the tests' own
// parties (T01..T04, see SelectorFixture.h).

#include "selector/control/SearchQuery.h"
#include "tests/selector/control/SelectorFixture.h"

#include <QGroupBox>

using namespace selector_testing;

namespace {

const QString kBase = QStringLiteral("select * from  clifor  where cf_desabilitado = 'N'");
const QString kOnlyTests = QStringLiteral("cf_codigo like 'T%'");
const QString kNotFound = QStringLiteral("Cliente/Fornecedor não cadastrado! Faça nova pesquisa!");

class Search : public SelectorDb {
protected:
    void SetUp() override {
        SelectorDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cardOperators();
        control->setMostraCartao(true);
        connectControl();
    }
    // The search as Enter in the key box runs it.
    void search(const QString& mode, const QString& key, const QString& condicao = {}) {
        control->setCondicao(condicao);
        if (mode.isEmpty())
            control->cmbModo()->setCurrentIndex(-1);
        else
            selectMode(mode);
        control->tdbChave()->setText(key);
        QTest::keyClick(control->tdbChave(), Qt::Key_Return);
    }
};

struct QueryCase {
    const char* name;
    QString mode;
    QString key;
    QString condicao;
    QString appended;  // what follows kBase in the control's SQL text
    int rows;          // 0: nothing found
    QString shown;     // the name shown (the first row when several)
};

TEST_P(Search, QueryTextAndRowsFoundByMode) {
    const std::vector<QueryCase> cases = {
        {"code, blanks around", "1-Código", "  T01 ", "", " and cf_codigo = 'T01'", 1,
         "ANTÔNIO QUÍXOTE"},
        {"name in Unicode upper case", "2-Nome", "quíxote", kOnlyTests,
         " and " + kOnlyTests + " and cf_nome like '%QUÍXOTE%' order by cf_nome", 3,
         "ANTÔNIO QUÍXOTE"},
        {"name, blanks kept in the pattern", "2-Nome", " maria quíxote ", kOnlyTests,
         " and " + kOnlyTests + " and cf_nome like '% MARIA QUÍXOTE %' order by cf_nome", 0, ""},
        {"alias", "3-Apelido", "tonho", kOnlyTests,
         " and " + kOnlyTests + " and cf_apelido like '%TONHO%' order by cf_apelido", 1,
         "ANTÔNIO QUÍXOTE"},
        {"document", "4-Docto", "98.765.432/0001-98", "", " and cf_docto = '98.765.432/0001-98'", 1,
         "ANTÔNIO QUÍXOTE"},
        {"phone", "5-Fone", "1955556666", "", " and cf_fone = '1955556666'", 1, "MARIA QUÍXOTE"},
        {"no mode selected", "", " 111.444.777-35 ", "", " and cf_docto = '111.444.777-35'", 1,
         "MARIA QUÍXOTE"},
        {"card mode: no key filter", "7-A", "anything", kOnlyTests, " and " + kOnlyTests, 3,
         "ANTÔNIO QUÍXOTE"},
        {"condition with blanks", "1-Código", "T01", "  cf_tipo = 'F'  ",
         " and   cf_tipo = 'F'   and cf_codigo = 'T01'", 1, "ANTÔNIO QUÍXOTE"},
        {"blank condition", "1-Código", "T02", "   ", " and cf_codigo = 'T02'", 1, "MARIA QUÍXOTE"},
        {"condition excludes", "1-Código", "T01", "cf_tipo = 'C'",
         " and cf_tipo = 'C' and cf_codigo = 'T01'", 0, ""},
        {"disabled party not searched", "4-Docto", "222.333.444-05", "",
         " and cf_docto = '222.333.444-05'", 0, ""},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        control->setNome("-");
        control->tdbChave()->setText("x");  // clears the found flag of the case before
        search(c.mode, c.key, c.condicao);
        EXPECT_EQ(control->sqlText(), kBase + c.appended);
        if (c.rows == 0) {
            EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>(
                                      {box(kNotFound, BoxIcon::Information, "Administração")}));
            EXPECT_EQ(control->Nome(), "-");
        } else {
            EXPECT_TRUE(ui.boxes().empty()) << ui.boxes()[0].text.toStdString();
            EXPECT_EQ(control->ContReg(), c.rows);
            EXPECT_EQ(control->Nome(), c.shown);
        }
    }
}

// The typed key is a value, never SQL: nothing breaks, nothing beyond the pattern is found.
TEST_P(Search, KeysThatWouldBreakASplicedQuery) {
    showHost();
    selectMode("2-Nome");
    control->tdbChave()->setFocus();
    QTest::keyClicks(control->tdbChave(), "O'Brien");
    EXPECT_EQ(control->tdbChave()->text(), "O`Brien");
    QTest::keyClick(control->tdbChave(), Qt::Key_Return);
    EXPECT_EQ(ui.boxes(),
              std::vector<BoxRecord>({box(kNotFound, BoxIcon::Information, "Administração")}));

    const std::vector<std::tuple<QString, QString, int>> keys = {
        {"4-Docto", "x' or '1'='1", 0},
        {"2-Nome", "x' or '1'='1", 0},
        {"1-Código", "T01'; DROP TABLE clifor; --", 0},
        {"4-Docto", "X'1", 1},  // an apostrophe in a stored document is found exactly
        {"2-Nome", "%", 3},     // the wildcards mean what they mean in a like pattern
        {"2-Nome", "_", 3},
        {"2-Nome", "O'BRIEN", 1},
    };
    for (const auto& [mode, key, rows] : keys) {
        SCOPED_TRACE(key.toStdString());
        ui.clear();
        control->tdbChave()->setText("-");
        search(mode, key, kOnlyTests);
        ASSERT_EQ(ui.boxes().size(), rows == 0 ? 1u : 0u);
        if (rows == 0) {
            EXPECT_EQ(ui.boxes()[0].text, kNotFound);
        } else {
            EXPECT_EQ(control->ContReg(), rows);
        }
    }
    platform::db::Recordset all;
    all.open("select count(*) as n from clifor where cf_codigo like 'T%'", *cn);
    EXPECT_EQ(all.field("n").number(), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, Search, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL),
                         engineName);

}  // namespace
