// The mode list built from parameter 0/15 and the card operators, on a real database.

#include "tests/selector/control/SelectorFixture.h"

#include <vector>

using namespace selector_testing;

namespace {

// The two boxes the mode list can raise. kSemParametro, with a Stop icon, shows when there is no
// parameter row. kErrado, with an Information icon, shows when the text cannot be read.
const QString kAdministracao = QStringLiteral("Administração");
const BoxRecord kSemParametro =
    box(QStringLiteral("O Parâmetro 0/15 não esta configurado corretamente."), BoxIcon::Stop,
        kAdministracao);
const BoxRecord kErrado =
    box(QStringLiteral("Parâmetro 0/15 esta configurado Errado, Exemplo ( 1,2,3,4,5,6 )"),
        BoxIcon::Information, kAdministracao);

// The flags go to the setters before setConexao. selected is the expected current index, and boxes
// are the boxes expected while the list is built.
struct ModeCase {
    const char* name;
    std::optional<QVariant> parametro;  // nullopt: no row; an invalid QVariant: a null text
    bool mostraCartao;
    bool cartao;
    bool semCadastro;
    std::vector<std::pair<QString, int>> items;
    int selected;
    std::vector<BoxRecord> boxes;
    QString url;  // and one WebService when not empty
};

class Modes : public SelectorDb {
protected:
    // Collects the text and data of each item, in list order.
    std::vector<std::pair<QString, int>> items(const brelux::ZiredBrelux& c) const {
        std::vector<std::pair<QString, int>> list;
        const QComboBox* modes = cmbModo(&c);
        for (int i = 0; i < modes->count(); ++i)
            list.emplace_back(modes->itemText(i), modes->itemData(i).toInt());
        return list;
    }
};

TEST_P(Modes, TheListFollowsParameterFifteenAndTheCardOperators) {
    const std::vector<std::pair<QString, int>> sixModes = {{"1-Código", 1},  {"2-Nome", 2},
                                                           {"3-Apelido", 3}, {"4-Docto", 4},
                                                           {"5-Fone", 5},    {"6-Sem Cadastro", 6}};
    // A bad element ("1,,2", "1,9" or "1,x2") keeps the items before it, selects nothing and shows
    // kErrado. "06" and " 3" keep their text as written in front of the table's suffix. The card
    // items 7-A and 8-B go first when cartao is set, and the URL then becomes the first card
    // item's text.
    const std::vector<ModeCase> cases = {
        {"six modes", "1,2,3,4,5,6", false, false, true, sixModes, 0, {}, {}},
        {"six without unregistered",
         "1,2,3,4,5,6",
         false,
         false,
         false,
         {sixModes.begin(), sixModes.end() - 1},
         0,
         {},
         {}},
        {"order of the parameter",
         "2,1",
         false,
         false,
         true,
         {{"2-Nome", 2}, {"1-Código", 1}},
         0,
         {},
         {}},
        {"blank kept in the item",
         "2, 3",
         false,
         false,
         true,
         {{"2-Nome", 2}, {" 3-Apelido", 3}},
         0,
         {},
         {}},
        {"empty element", "1,,2", false, false, true, {{"1-Código", 1}}, -1, {kErrado}, {}},
        {"mode without a row", "1,9", false, false, true, {{"1-Código", 1}}, -1, {kErrado}, {}},
        {"not a number", "1,x2", false, false, true, {{"1-Código", 1}}, -1, {kErrado}, {}},
        {"06 is not 6", "06", false, false, false, {{"06-Sem Cadastro", 6}}, 0, {}, {}},
        {"no parameter row", std::nullopt, false, false, true, {}, -1, {kSemParametro}, {}},
        {"null parameter text", QVariant(), false, false, true, {}, -1, {kErrado}, {}},
        {"card modes first",
         "1,2",
         true,
         true,
         true,
         {{"7-A", 7}, {"8-B", 8}, {"1-Código", 1}, {"2-Nome", 2}},
         0,
         {},
         "7-A"},
        {"card modes last",
         "1,2",
         true,
         false,
         true,
         {{"1-Código", 1}, {"2-Nome", 2}, {"7-A", 7}, {"8-B", 8}},
         0,
         {},
         {}},
        {"card modes alone", "", true, true, true, {{"7-A", 7}, {"8-B", 8}}, 0, {}, "7-A"},
        {"no parameter row, card modes",
         std::nullopt,
         true,
         false,
         true,
         {{"7-A", 7}, {"8-B", 8}},
         0,
         {kSemParametro},
         "7-A"},
    };
    // The card operators are inserted once, for every case.
    cardOperators();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter row is changed before each new control, because the list is read when the
        // connection is assigned.
        setParametro(c.parametro);
        ui.clear();
        // A new control per case means no items carry over. The setters come before setConexao
        // because the assignment builds the list.
        brelux::ZiredBrelux fresh(&host);
        fresh.setMostraCartao(c.mostraCartao);
        fresh.setCartao(c.cartao);
        fresh.setSemCadastro(c.semCadastro);
        // The spy is attached before setConexao, so a WebService raised during the build is
        // counted.
        QSignalSpy webService(&fresh, &brelux::ZiredBrelux::WebService);
        fresh.setConexao(cn);
        EXPECT_EQ(items(fresh), c.items);
        EXPECT_EQ(cmbModo(&fresh)->currentIndex(), c.selected);
        EXPECT_EQ(ui.boxes(), c.boxes);
        EXPECT_EQ(fresh.URL(), c.url);
        EXPECT_EQ(webService.count(), c.url.isEmpty() ? 0 : 1);
    }
}

TEST_P(Modes, QueryTextsAndTheModeTable) {
    cardOperators();
    control->setMostraCartao(true);
    control->setSemCadastro(true);
    control->setConexao(cn);
    // After the build, the control's SQL text holds the card-operator query, while the shared
    // state holds the parameter query.
    EXPECT_EQ(sqlText(control),
              "select pos_abrev from  pos  where not pos_abrev is null order by pos_abrev ");
    EXPECT_EQ(
        brelux::shared().SQLAtual,
        " select par_descricao from  parametros  where par_tabela = 0 and par_posicao = '15'");
    const std::map<int, QString> table = {{1, "-Código"}, {2, "-Nome"}, {3, "-Apelido"},
                                          {4, "-Docto"},  {5, "-Fone"}, {6, "-Sem Cadastro"},
                                          {7, "-A"},      {8, "-B"}};
    // The mode table maps each number, card modes included, to the suffix after its number.
    EXPECT_EQ(inside(control).tabelaModos_, table);
    EXPECT_EQ(inside(control).listaModos_, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_P(Modes, EveryAssignmentRebuildsAndAFailedOpenKeepsTheItems) {
    control->setSemCadastro(true);
    control->setConexao(cn);
    ASSERT_EQ(cmbModo(control)->count(), 6);
    setParametro(QStringLiteral("2,1"));
    // Assigning the same connection again still rebuilds the list, and picks up "2,1".
    control->setConexao(cn);  // the same connection again
    ASSERT_EQ(cmbModo(control)->count(), 2);
    EXPECT_EQ(cmbModo(control)->itemText(0), "2-Nome");

    // With pos dropped and mostraCartao on, the card-operator query cannot open. The error box
    // shows and the list built before is kept.
    cn->execute(QStringLiteral("DROP TABLE pos"));
    control->setMostraCartao(true);
    ui.clear();
    control->setConexao(cn);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.startsWith("Não foi possível abrir a tabela!\r"));
    EXPECT_EQ(ui.boxes()[0].title, "[OCX] - Erro na Abertura");
    EXPECT_EQ(ui.boxes()[0].icon, BoxIcon::Stop);
    EXPECT_EQ(cmbModo(control)->count(), 2) << "the old items stay";
}

TEST_P(Modes, SelectingACardModeSetsUrlAndRaisesWebService) {
    cardOperators();
    control->setMostraCartao(true);
    control->setSemCadastro(true);
    control->setConexao(cn);
    QSignalSpy webService(control, &brelux::ZiredBrelux::WebService);
    QSignalSpy announced(control, &brelux::ZiredBrelux::propertyChanged);
    showHost();
    cmbModo(control)->setFocus();
    // The user goes down the list: 2-Nome raises nothing, 7-A sets URL and raises WebService.
    QTest::keyClick(cmbModo(control), Qt::Key_Down);
    EXPECT_EQ(cmbModo(control)->currentText(), "2-Nome");
    EXPECT_EQ(webService.count(), 0);
    // Index 5 is "6-Sem Cadastro", the last of the six modes, since the card modes come last when
    // cartao is off. Down then reaches "7-A".
    cmbModo(control)->setCurrentIndex(5);
    QTest::keyClick(cmbModo(control), Qt::Key_Down);
    EXPECT_EQ(cmbModo(control)->currentText(), "7-A");
    EXPECT_EQ(control->URL(), "7-A");
    EXPECT_EQ(webService.count(), 1);
    // Selecting a card mode announces exactly one property change, and it names URL.
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0), "URL");
    // Enter in the list moves to the key box.
    QTest::keyClick(cmbModo(control), Qt::Key_Return);
    EXPECT_TRUE(tdbChave(control)->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Engines, Modes, ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL),
                         engineName);

}  // namespace
