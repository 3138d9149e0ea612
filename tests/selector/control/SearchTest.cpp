// The search, the lookup by document and the key box, on the demo database with the tests' own
// parties (T01..T04, see SelectorFixture.h).

#include "selector/control/SearchQuery.h"
#include "tests/selector/control/SelectorFixture.h"

#include "platform/animation/ClipPlayer.h"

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
            cmbModo(control)->setCurrentIndex(-1);
        else
            selectMode(mode);
        tdbChave(control)->setText(key);
        QTest::keyClick(tdbChave(control), Qt::Key_Return);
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
        // The blanks stay in the pattern, which finds nothing; the key's words find the party.
        {"name, blanks kept in the pattern", "2-Nome", " maria quíxote ", kOnlyTests,
         " and " + kOnlyTests + " and cf_nome like '% MARIA QUÍXOTE %' order by cf_nome", 1,
         "MARIA QUÍXOTE"},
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
        tdbChave(control)->setText("x");  // clears the found flag of the case before
        search(c.mode, c.key, c.condicao);
        EXPECT_EQ(sqlText(control), kBase + c.appended);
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
    tdbChave(control)->setFocus();
    QTest::keyClicks(tdbChave(control), "O'Brien");
    EXPECT_EQ(tdbChave(control)->text(), "O`Brien");
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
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
        tdbChave(control)->setText("-");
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

TEST_P(Search, NothingFoundKeepsTheLabelsAndTheCount) {
    search("2-Nome", "quíxote", kOnlyTests);
    ASSERT_EQ(control->ContReg(), 3);
    control->setDocto("");  // shows nothing, raises its own MudaCodigo
    control->setNome("ANTES");
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    ui.clear();
    search("1-Código", "T99");
    EXPECT_EQ(ui.boxes(),
              std::vector<BoxRecord>({box(kNotFound, BoxIcon::Information, "Administração")}));
    EXPECT_EQ(tdbChave(control)->text(), "");
    EXPECT_EQ(control->Nome(), "ANTES");
    EXPECT_EQ(control->ContReg(), 3);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(found(control));
}

TEST_P(Search, OneOrSeveralFoundShowTheParty) {
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    search("4-Docto", "98.765.432/0001-98");
    EXPECT_EQ(control->Nome(), "ANTÔNIO QUÍXOTE");
    EXPECT_EQ(control->Docto(), "98.765.432/0001-98");
    EXPECT_EQ(lblCidade(control)->text(), "SÃO PAULO/SP");
    EXPECT_EQ(control->ContReg(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(found(control));

    // Two found: the person double-clicks the second row of the results window.
    pickRow = 1;
    tdbChave(control)->setText("x");
    search("2-Nome", "", "cf_codigo in ('T02', 'T04')");
    EXPECT_EQ(resultsShown, 1);
    EXPECT_EQ(control->ContReg(), 2);
    EXPECT_EQ(brelux::shared().MarcadorEscolhido, 2);
    EXPECT_EQ(control->Nome(), "PATRICK O'BRIEN QUÍXOTE");
    EXPECT_EQ(control->Docto(), "X'1");
    EXPECT_EQ(lblCidade(control)->text(), "DUBLIN/EX");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(found(control));
}

// A party table of another shape: no cf_apelido, and names that may be null.
class OddTable : public Search {
protected:
    void SetUp() override {
        Search::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->execute(
            "CREATE TABLE partes (cf_codigo VARCHAR(10), cf_nome VARCHAR(60), cf_docto "
            "VARCHAR(18), cf_fone VARCHAR(16), cf_ender VARCHAR(60), cf_bairro "
            "VARCHAR(40), cf_cidade VARCHAR(40), cf_uf CHAR(2), cf_desabilitado CHAR(1))");
        const QString insert = "INSERT INTO partes VALUES (?, ?, ?, NULL, NULL, NULL, ?, ?, 'N')";
        cn->execute(insert, {"A1", "ALFA", "1", "RECIFE", "PE"});
        cn->execute(insert, {"A2", "BETA", "1", QVariant(), QVariant()});
        cn->execute(insert, {"A3", QVariant(), "3", "NATAL", "RN"});
        control->setTabela("partes");
    }
};

TEST_P(OddTable, SeveralFoundWithoutAliasColumnIsTheSearchFailure) {
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    control->setNome("ANTES");
    search("4-Docto", "1");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.startsWith("Não foi possível realizar a pesquisa.\n\r"))
        << ui.boxes()[0].text.toStdString();
    EXPECT_GT(ui.boxes()[0].text.size(),
              QString("Não foi possível realizar a pesquisa.\n\r").size());
    EXPECT_EQ(ui.boxes()[0].icon, BoxIcon::Stop);
    EXPECT_EQ(ui.boxes()[0].title, "Procura de Cliente/Fornecedor");
    EXPECT_EQ(control->Nome(), "ANTES");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(found(control));
    EXPECT_EQ(resultsShown, 0);
}

TEST_P(OddTable, OneFoundWithANullNameIsNotFound) {
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    control->setCaption("Cliente");
    search("4-Docto", "3");
    EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>({box("Cliente não cadastrado! Faça nova pesquisa!",
                                                      BoxIcon::Information, "Administração")}));
    EXPECT_EQ(tdbChave(control)->text(), "");
    EXPECT_FALSE(found(control));
    EXPECT_EQ(changes.count(), 0);
    // A null city or state shows as empty text.
    ui.clear();
    search("1-Código", "A2");
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(lblCidade(control)->text(), "/");
}

TEST_P(Search, TheFoundFlagStopsARepeatedSearch) {
    showHost();
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    search("1-Código", "T01");
    ASSERT_EQ(changes.count(), 1);
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 1) << "the party shown already answers the key";
    // Leaving the box does not search either.
    elsewhere->setFocus();
    EXPECT_EQ(changes.count(), 1);
    // A change of the key enables the search again.
    tdbChave(control)->setFocus();
    QTest::keyClick(tdbChave(control), Qt::Key_End);
    QTest::keyClick(tdbChave(control), Qt::Key_Backspace);
    QTest::keyClick(tdbChave(control), Qt::Key_1);
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 2);

    // Leaving an empty key box does not search; leaving it with a key does.
    tdbChave(control)->clear();
    ui.clear();
    elsewhere->setFocus();
    EXPECT_TRUE(ui.boxes().empty());
    tdbChave(control)->setFocus();
    tdbChave(control)->setText("T02");
    elsewhere->setFocus();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(control->Nome(), "MARIA QUÍXOTE");
}

// Moving from the key box to the control's own mode list is the clerk changing the mode, not a
// search: after a walk-in customer the registration window does not come back, and a typed key
// waits for Enter. Leaving to anything else searches as before.
TEST_P(Search, MovingToTheModeListDoesNotSearch) {
    showHost();
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    selectMode("6-Sem Cadastro");
    tdbChave(control)->setFocus();
    tdbChave(control)->setText("JOSÉ");
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    ASSERT_EQ(registrationShown, 1);
    ASSERT_EQ(changes.count(), 1);
    showHost();  // back from the registration window
    ASSERT_TRUE(tdbChave(control)->hasFocus());

    // A click on the mode list, as the clerk gives it.
    QTest::mouseClick(cmbModo(control), Qt::LeftButton);
    cmbModo(control)->hidePopup();
    EXPECT_TRUE(cmbModo(control)->hasFocus());
    EXPECT_EQ(registrationShown, 1);
    EXPECT_EQ(changes.count(), 1);
    // Back to the key box and on to the mode list by the keyboard.
    tdbChave(control)->setFocus();
    QTest::keyClick(tdbChave(control), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(cmbModo(control)->hasFocus());
    EXPECT_EQ(registrationShown, 1);

    // Another mode and a key: the mode list's Enter takes the clerk back to the key, whose Enter
    // searches.
    selectMode("1-Código");
    tdbChave(control)->setFocus();
    tdbChave(control)->setText("T02");
    cmbModo(control)->setFocus();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(ui.boxes().empty());
    QTest::keyClick(cmbModo(control), Qt::Key_Return);
    ASSERT_TRUE(tdbChave(control)->hasFocus());
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(control->Nome(), "MARIA QUÍXOTE");

    // Leaving to a field of the host is a search, as it was.
    selectMode("6-Sem Cadastro");
    tdbChave(control)->setText("JOSÉ");
    elsewhere->setFocus();
    EXPECT_EQ(registrationShown, 2);
    EXPECT_EQ(changes.count(), 3);
}

TEST_P(Search, UnregisteredCustomerEvenWhenFound) {
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    search("1-Código", "T01");
    ASSERT_TRUE(found(control));
    brelux::shared().DadosAux.Cidade = "OSASCO";
    brelux::shared().DadosAux.UF = "SP";
    selectMode("6-Sem Cadastro");
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(brelux::shared().DadosAux.Nome, "T01") << "the key becomes the name";
    EXPECT_EQ(control->Nome(), "T01");
    EXPECT_EQ(lblCidade(control)->text(), "OSASCO/SP");
    EXPECT_EQ(control->Docto(), "");
    EXPECT_TRUE(found(control));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(control->ContReg(), 1);
    EXPECT_EQ(registrationShown, 1);
    // A name already there stays.
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(brelux::shared().DadosAux.Nome, "T01");
    EXPECT_EQ(changes.count(), 3);
}

TEST_P(Search, SettingDoctoLooksTheOwnerUp) {
    struct DoctoCase {
        const char* name;
        QString docto;
        QString condicao;
        QString auxNome;
        QString nome, shownDocto, cidade, key;
    };
    const std::vector<DoctoCase> cases = {
        {"known document", "111.444.777-35", "", "", "MARIA QUÍXOTE", "111.444.777-35",
         "CAMPINAS/SP", "T02"},
        {"disabled party", "222.333.444-05", "", "", "JOÃO QUÍXOTE DESABILITADO", "222.333.444-05",
         "SANTOS/SP", "T03"},
        {"apostrophe in the document", "X'1", "", "", "PATRICK O'BRIEN QUÍXOTE", "X'1", "DUBLIN/EX",
         "T04"},
        {"no owner", "000.000.000-00", "", "", "", "", "", ""},
        {"apostrophe, no owner", "1' or '1'='1", "", "", "", "", "", ""},
        {"condition excludes", "111.444.777-35", "cf_tipo = 'F'", "", "", "", "", ""},
        {"zero with a walk-in customer", "0", "", "JOSE", "JOSE", "", "OSASCO/SP", ""},
        {"empty without one", "", "", "", "", "", "", ""},
    };
    for (const DoctoCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        control->setCondicao(c.condicao);
        brelux::shared().DadosAux = {c.auxNome, "", "", "", "", "OSASCO", "SP", "", 0};
        control->setNome("ANTES");
        tdbChave(control)->setText("ANTES");
        QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
        control->setDocto(c.docto);
        EXPECT_EQ(control->Nome(), c.nome);
        EXPECT_EQ(control->Docto(), c.shownDocto);
        EXPECT_EQ(lblCidade(control)->text(), c.cidade);
        EXPECT_EQ(tdbChave(control)->text(), c.key);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(ui.boxes().empty());
    }
    control->setCondicao("");
    control->setDocto("98.765.432/0001-98");
    EXPECT_EQ(brelux::shared().SQLAtual,
              "select * from  clifor  where cf_docto = '98.765.432/0001-98'");
}

TEST_P(Search, FormataDoctoOnTheFourthPosition) {
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"4-Docto", "12345678000195", "12.345.678/0001-95"},
        {"4-Docto", "12ABC345000198", "12.ABC.345/0001-98"},  // alphanumeric CNPJ
        {"4-Docto", "12abc345000198", "12.ABC.345/0001-98"},  // letters upper-cased
        {"4-Docto", "12aBc345000198", "12.ABC.345/0001-98"},
        {"4-Docto", "12ábc345000198", "12ábc345000198"},  // letters a to z only
        {"4-Docto", "12ABC3450001X8", "12ABC3450001X8"},  // the check digits are digits
        {"4-Docto", "12345678909", "123.456.789-09"},
        {"4-Docto", "1234567890", "1234567890"},
        {"4-Docto", "1234567890 ", "1234567890 "},
        {"4-Docto", "123.456.789", "123.456.789"},
        {"4-Docto", "1234567890-", "1234567890-"},
        {"2-Nome", "12345678000195", "12345678000195"},
        {"1-Código", "12345678909", "12345678909"},
    };
    for (const auto& [mode, typed, formatted] : cases) {
        SCOPED_TRACE(typed.toStdString());
        selectMode(mode);
        tdbChave(control)->setText(typed);
        control->FormataDocto();
        EXPECT_EQ(tdbChave(control)->text(), formatted);
    }
    // The position counts, not the text.
    cmbModo(control)->setItemText(3, "9-Outro");
    cmbModo(control)->setCurrentIndex(3);
    tdbChave(control)->setText("12345678909");
    control->FormataDocto();
    EXPECT_EQ(tdbChave(control)->text(), "123.456.789-09");
}

TEST_P(Search, TheKeyBoxPlaysTheClipOnFocus) {
    showHost();
    control->setFileAvi("/nonexistent/findcomp.avi");
    cmbModo(control)->setFocus();
    tdbChave(control)->setFocus();
    EXPECT_EQ(AnimLogin(control)->fileName(), "/nonexistent/findcomp.avi");
    EXPECT_TRUE(AnimLogin(control)->autoPlay());
    EXPECT_FALSE(AnimLogin(control)->hasClip());
    EXPECT_TRUE(ui.boxes().empty());
    // The control passes its own focus on to the key box.
    cmbModo(control)->setFocus();
    control->setFocus();
    EXPECT_TRUE(tdbChave(control)->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Engines, OddTable,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), engineName);

INSTANTIATE_TEST_SUITE_P(Engines, Search, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL),
                         engineName);

}  // namespace
