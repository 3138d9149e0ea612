// The search by meaning: what a clerk types, on the demo database of each engine, against the
// parties that an independent reading of the demo rows says the key means; its indexes, their
// plans and their triggers; and the foldings computed alike by the program and by each engine.

#include "selector/control/KeyFolding.h"
#include "selector/control/MeaningSearch.h"
#include "selector/control/SearchIndexes.h"
#include "tests/selector/control/SelectorFixture.h"

#include <algorithm>

using namespace selector_testing;

namespace {

// The exact text of the one box that `found` accepts. When it shows, the search returned no
// parties; any other box or text fails the expectation there.
const QString kNotFound = QStringLiteral("Cliente/Fornecedor não cadastrado! Faça nova pesquisa!");

// --- The oracle: the demo rows read without the selector's code ------------------------------

struct Party {
    // The text columns of a clifor row, in the order of the select in readParties. enabled is true
    // only when cf_desabilitado reads exactly "N", so a null or any other value counts as
    // disabled.
    QString codigo, nome, apelido, docto, fone;
    bool enabled;
};

// Unicode decomposition without its marks, in lower case.
QString plain(const QString& text) {
    // NFD splits an accented letter into its base letter and a nonspacing mark. The mark is
    // dropped and the base lowered, so "Ô" gives "o" and "Ç" gives "c". Letters that have no
    // decomposition, such as "Æ" or "ß", are kept and only lowered.
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
    return out;
}

// Keeps only letters and numbers, in upper case, and drops punctuation and blanks. For example,
// "12.abc.345/01DE-35" gives "12ABC34501DE35". Documents are compared in this form on both sides.
QString lettersAndDigits(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber()) out += c.toUpper();
    return out;
}

// Keeps only digits. For example, "(11)98765-4321" gives "11987654321" and "+55 11 98765-4321"
// gives "5511987654321".
QString digitsOf(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.isDigit()) out += c;
    return out;
}

// Whether the party is what the key means in the mode.
bool means(const Party& p, const QString& mode, const QString& key) {
    // For name and alias, every whitespace-separated word of the key, folded by plain, must occur
    // somewhere in the folded field, in any order and not necessarily as a whole word. A key of
    // blanks has no words, and an empty field means nothing.
    if (mode == "2-Nome" || mode == "3-Apelido") {
        const QString field = plain(mode == "2-Nome" ? p.nome : p.apelido);
        const QStringList words = key.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        return !words.isEmpty() && !field.isEmpty() &&
               std::all_of(words.cbegin(), words.cend(),
                           [&](const QString& w) { return field.contains(plain(w)); });
    }
    // An empty mode is read as a document search, matching the case with no mode selected. A key
    // with no letter or digit means nothing, so a blank key never matches a blank document.
    if (mode.isEmpty() || mode == "4-Docto")
        return !lettersAndDigits(key).isEmpty() &&
               lettersAndDigits(p.docto) == lettersAndDigits(key);
    // The typed digits must equal the stored digits, or end them when 8 or 9 digits were typed.
    // For example, stored "(11) 98765-4321" gives 11987654321, and "8765-4321" gives 87654321:
    // that is 8 digits and a suffix, so it matches. "+55 11 98765-4321" gives 13 digits that are
    // neither equal nor a short tail, so it does not match.
    if (mode == "5-Fone") {
        const QString stored = digitsOf(p.fone), typed = digitsOf(key);
        return !typed.isEmpty() && (stored == typed || ((typed.size() == 8 || typed.size() == 9) &&
                                                        stored.endsWith(typed)));
    }
    // The code is compared exactly after trimming the key, so "\t1" means code "1". Any unknown
    // mode means nothing.
    return mode == "1-Código" && p.codigo == key.trimmed();
}

// Connects the control on top of SelectorDb and reads the table into parties. Each test compares
// what the control shows (found) with what the oracle over those rows says (expected).
class MeaningSearch : public SelectorDb {
protected:
    void SetUp() override {
        SelectorDb::SetUp();
        // If the base setup skipped the engine or failed, there is no database to connect the
        // control to or read from.
        if (IsSkipped() || HasFatalFailure()) return;
        connectControl();
        readParties();
    }

    // Runs once in SetUp. Rows a test inserts later are absent from parties, which is why those
    // tests state their expected codes outright instead of asking expected.
    void readParties() {
        parties.clear();
        platform::db::Recordset rs;
        rs.open(
            "select cf_codigo, cf_nome, cf_apelido, cf_docto, cf_fone, cf_desabilitado "
            "from clifor",
            *cn, platform::db::CursorType::Static);
        for (; !rs.eof(); rs.moveNext()) {
            const auto text = [&](int i) { return rs.field(i).value().toString(); };
            // The indexes follow the column order of the select above. Index 5 is cf_desabilitado.
            parties.push_back({text(0), text(1), text(2), text(3), text(4), text(5) == "N"});
        }
    }

    // Collects the enabled parties the oracle says the key means, sorted so the list compares
    // directly with the sorted list from found.
    QStringList expected(const QString& mode, const QString& key) const {
        QStringList codes;
        for (const Party& p : parties)
            if (p.enabled && means(p, mode, key)) codes << p.codigo;
        codes.sort();
        return codes;
    }

    // Returns a pointer into parties, which stays valid until readParties clears the vector.
    // Returns null when no row has the code.
    const Party* party(const QString& codigo) const {
        for (const Party& p : parties)
            if (p.codigo == codigo) return &p;
        return nullptr;
    }

    // The key typed anew and Enter pressed: the codes of the parties shown (sorted), none when
    // the not-found box showed. Any other box fails the test.
    QStringList found(const QString& mode, const QString& key, const QString& condicao = {}) {
        // Clearing the recorded boxes and the result codes makes each call see only its own
        // output. windowsBefore later tells whether this Enter opened a results window.
        ui.clear();
        resultCodes.clear();
        const int windowsBefore = resultsShown;
        // The condition is set before the key is typed, so the search started by Enter applies it.
        control->setCondicao(condicao);
        if (mode.isEmpty())
            cmbModo(control)->setCurrentIndex(-1);
        else
            selectMode(mode);
        // The name is reset to a placeholder so that the single-answer lookup below, which reads
        // Nome, cannot pass using a name left from an earlier call.
        control->setNome("-");
        tdbChave(control)->setText("-");  // a new key: the party shown no longer answers it
        tdbChave(control)->setText(key);
        QTest::keyClick(tdbChave(control), Qt::Key_Return);
        // A box means that no party was shown. Only the not-found box, with its Information icon
        // and this title, is accepted, and it yields an empty list.
        if (!ui.boxes().empty()) {
            EXPECT_EQ(ui.boxes(), std::vector<BoxRecord>(
                                      {box(kNotFound, BoxIcon::Information, "Administração")}));
            return {};
        }
        QStringList codes;
        // A new results window means several parties: its codes come from resultCodes, and ContReg
        // must count them. Otherwise one party was placed straight into the control, and its code
        // is found again by the name and document the control now holds. A duplicate pair in the
        // table would add codes here.
        if (resultsShown > windowsBefore) {
            codes = resultCodes;
            EXPECT_EQ(control->ContReg(), codes.size());
        } else {
            EXPECT_EQ(control->ContReg(), 1);
            platform::db::Recordset shown;
            shown.open("select cf_codigo from clifor where cf_nome = ? and cf_docto = ?", *cn,
                       platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                       {control->Nome(), control->Docto()});
            for (; !shown.eof(); shown.moveNext()) codes << shown.field(0).text();
        }
        codes.sort();
        return codes;
    }

    // A second connection to the same database, as another program of the suite has.
    std::shared_ptr<platform::db::Connection> otherWriter() {
        auto other = std::make_shared<platform::db::Connection>();
        if (GetParam() == DbEngine::SQLite) {
            other->open("Provider=SQLite;Data Source=" + dir.path() + "/empresa.db");
        } else {
            const auto pg = testing_support::pgServer();
            other->open(QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User "
                                       "ID=%4;Password=%5")
                            .arg(pg->host)
                            .arg(pg->port)
                            .arg(pg->database, pg->user, pg->password));
            other->execute("SET search_path TO " + schema);
        }
        return other;
    }

    // On SQLite the three triggers are dropped before the clifor_search tables they refer to.
    // PostgreSQL has folded name and alias indexes instead. Both engines then lose the document
    // index and the phone-tail index, after which hasWordIndex reports false.
    void dropSearchIndexes() {
        if (GetParam() == DbEngine::SQLite) {
            for (const char* trigger : {"insert", "delete", "update"})
                cn->execute(QStringLiteral("DROP TRIGGER clifor_search_%1").arg(trigger));
            cn->execute("DROP TABLE clifor_search");
            cn->execute("DROP TABLE clifor_search_id");
        } else {
            cn->execute("DROP INDEX clifor_nome_folded");
            cn->execute("DROP INDEX clifor_apelido_folded");
        }
        cn->execute("DROP INDEX clifor_docto_folded");
        cn->execute("DROP INDEX clifor_fone_tail");
    }

    std::vector<Party> parties;
};

// One row of the table of keys. some guards the oracle itself: if the demo rows ever stop holding
// a party the key means, the test stops rather than passing with two empty lists.
struct MeaningCase {
    const char* name;
    QString mode;
    QString key;
    bool some;  // the demo rows hold parties the key means (the oracle is not empty)
};

TEST_P(MeaningSearch, WhatTheClerkTypesFindsWhatTheClerkMeans) {
    // The document cases are built from this party's stored document, read from the demo, so they
    // follow its actual text. The ASSERT stops the test if the party is missing.
    const Party* alphanumeric = party("8");  // SILVA & SOUZA, a CNPJ of the alphanumeric kind
    ASSERT_TRUE(alphanumeric);
    const QString lowerCnpj = alphanumeric->docto.toLower();
    const std::vector<MeaningCase> cases = {
        {"phone as digits, stored punctuated", "5-Fone", "11987654321", true},
        {"phone punctuated otherwise", "5-Fone", "(11)98765-4321", true},
        {"phone without its area code", "5-Fone", "987654321", true},
        {"the old 8 digits of a mobile", "5-Fone", "8765-4321", true},
        {"a landline without its area code", "5-Fone", "3322-1100", true},
        {"phone with a country code is another number", "5-Fone", "+55 11 98765-4321", false},
        {"alias without its accent", "3-Apelido", "tonhao", true},
        {"name without its accent", "2-Nome", "jose", true},
        {"accents on the key only", "2-Nome", "sílvá", true},
        {"cedilla and tilde", "2-Nome", "conceicao", true},
        {"words in another order", "2-Nome", "silva jose", true},
        {"words apart in the name", "2-Nome", "maria silva", true},
        {"a word the name lacks", "2-Nome", "jose pereira xyz", false},
        {"document with blanks around", "4-Docto", "  12345678909  ", true},
        {"document with blanks inside", "4-Docto", "123 456 789 09", true},
        {"document, no mode selected", "", "12345678909", true},
        {"alphanumeric CNPJ in lower case", "4-Docto", lowerCnpj, true},
        {"the same without punctuation, pasted with blanks", "4-Docto",
         " " + lettersAndDigits(lowerCnpj).toLower() + " ", true},
        {"code pasted with a tab", "1-Código", "\t1", true},
        {"a disabled party's alias", "3-Apelido", "juninho", false},
    };
    for (const MeaningCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList want = expected(c.mode, c.key);
        // On a mismatch between the oracle and some, the oracle's codes are printed.
        ASSERT_EQ(want.isEmpty(), !c.some) << want.join(' ').toStdString();
        EXPECT_EQ(found(c.mode, c.key), want);
        // The control keeps the mode's own query as its SQL text.
        EXPECT_TRUE(sqlText(control).startsWith("select * from  clifor  where "));
        // The folding calls belong to the search by meaning and must not appear in the SQL text
        // the control exposes.
        EXPECT_FALSE(sqlText(control).contains("replace(") ||
                     sqlText(control).contains("translate("));
    }
}

TEST_P(MeaningSearch, TheHostsConditionAndTheModesOwnAnswerStand) {
    // The condition narrows the search by meaning as it narrows the mode's own query.
    EXPECT_EQ(found("2-Nome", "jose", "cf_codigo in ('1', '6', '2')"), QStringList{"1"});
    // The same phone key finds parties without a condition (first test). An empty answer here
    // therefore shows that cf_tipo = 'F' was applied to the search by meaning as well.
    EXPECT_EQ(found("5-Fone", "987654321", "cf_tipo = 'F'"), QStringList());

    // A key that the mode's own query answers gives its answer alone: ANTONIO (no accent) is
    // found as typed, and ANTÔNIO QUÍXOTE, which the key also means, is not added.
    cn->execute(
        "INSERT INTO clifor (cf_codigo, cf_tipo, cf_nome, cf_docto, cf_cidade, cf_uf, "
        "cf_desabilitado) VALUES ('T05', 'C', 'ANTONIO QUIXOTE', '5', 'RECIFE', 'PE', 'N')");
    // T05's name has no accent, so the mode's own like answers "antonio". ANTÔNIO QUÍXOTE (T01)
    // passes the condition and also folds to the key, yet it is not added.
    EXPECT_EQ(found("2-Nome", "antonio", "cf_codigo like 'T%'"), QStringList{"T05"});
    EXPECT_EQ(control->Nome(), "ANTONIO QUIXOTE");
    // With the accented key, the mode's own query finds T01 alone. T05, which folds to the same
    // words, is not added.
    EXPECT_EQ(found("2-Nome", "antônio", "cf_codigo like 'T%'"), QStringList{"T01"});
}

TEST_P(MeaningSearch, PartiesWrittenByAnotherProgramAreFound) {
    const auto other = otherWriter();
    // The row is written only through the other connection. The searches below can therefore see
    // it only through what the database itself keeps current.
    other->execute(
        "INSERT INTO clifor (cf_codigo, cf_tipo, cf_nome, cf_apelido, cf_docto, "
        "cf_fone, cf_cidade, cf_uf, cf_desabilitado) VALUES ('T07', 'C', "
        "'ZÉLIO ÂNGELO', 'ZÉ DO ÂNGELO', '555.666.777-88', '(99) 91234-5678', "
        "'PALMAS', 'TO', 'N')");
    EXPECT_EQ(found("2-Nome", "angelo zelio"), QStringList{"T07"});
    EXPECT_EQ(found("3-Apelido", "do angelo"), QStringList{"T07"});
    EXPECT_EQ(found("5-Fone", "912345678"), QStringList{"T07"});
    EXPECT_EQ(found("4-Docto", "555 666 777 88"), QStringList{"T07"});

    // After the name changes, the old words must stop meaning T07 and the new word must find it.
    other->execute("UPDATE clifor SET cf_nome = 'ZÉLIO BRANDÃO' WHERE cf_codigo = 'T07'");
    EXPECT_EQ(found("2-Nome", "zelio angelo"), QStringList());
    EXPECT_EQ(found("2-Nome", "brandao"), QStringList{"T07"});
    // A changed code must move the searchable entry to T08; no entry may be left under T07.
    other->execute("UPDATE clifor SET cf_codigo = 'T08' WHERE cf_codigo = 'T07'");
    EXPECT_EQ(found("2-Nome", "brandao"), QStringList{"T08"});
    other->execute("DELETE FROM clifor WHERE cf_codigo = 'T08'");
    EXPECT_EQ(found("2-Nome", "brandao"), QStringList());
    // The delete must remove the alias entry as well as the name entry.
    EXPECT_EQ(found("3-Apelido", "do angelo"), QStringList());
}

TEST_P(MeaningSearch, WithoutTheIndexesTheSamePartiesSlower) {
    // Each key is answered with the indexes present, then again after they are dropped. Both
    // answers must be equal and must match the oracle.
    const std::vector<std::pair<QString, QString>> keys = {
        {"2-Nome", "silva jose"},    {"2-Nome", "ze"},        {"3-Apelido", "tonhao"},
        {"4-Docto", "12345678909 "}, {"5-Fone", "987654321"}, {"5-Fone", "1133221100"},
    };
    std::vector<QStringList> indexed;
    for (const auto& [mode, key] : keys) indexed.push_back(found(mode, key));
    // Only SQLite has the word index, built from the clifor_search tables; PostgreSQL relies on
    // expression indexes.
    EXPECT_EQ(brelux::hasWordIndex(*cn, "clifor"), GetParam() == DbEngine::SQLite);
    dropSearchIndexes();
    EXPECT_FALSE(brelux::hasWordIndex(*cn, "clifor"));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].second.toStdString());
        EXPECT_EQ(found(keys[i].first, keys[i].second), indexed[i]);
        EXPECT_EQ(indexed[i], expected(keys[i].first, keys[i].second));
    }
}

// The plan of each search by meaning uses its index. On the demo's few hundred parties
// PostgreSQL would rather read the table, so sequential scans are put off there: what counts is
// that the index can serve the query.
TEST_P(MeaningSearch, PlansUseTheIndexes) {
    const bool sqlite = GetParam() == DbEngine::SQLite;
    // The setting applies to this test's session on cn only.
    if (!sqlite) cn->execute("SET enable_seqscan = off");
    const brelux::MeaningTarget target{"clifor", "", brelux::dialectOf(*cn),
                                       brelux::hasWordIndex(*cn, "clifor")};
    // Each case names the indexes its plan must mention. On SQLite, the name and alias plans must
    // go through the virtual table and clifor's automatic constraint index.
    const std::vector<std::tuple<QString, QString, QStringList>> cases = {
        {"2-Nome", "silva jose",
         sqlite ? QStringList{"VIRTUAL TABLE INDEX 0:M", "sqlite_autoindex_clifor_1"}
                : QStringList{"clifor_nome_folded"}},
        {"3-Apelido", "tonhao",
         sqlite ? QStringList{"VIRTUAL TABLE INDEX 0:M", "sqlite_autoindex_clifor_1"}
                : QStringList{"clifor_apelido_folded"}},
        {"4-Docto", "123 456 789 09", {"clifor_docto_folded"}},
        {"5-Fone", "987654321", {"clifor_fone_tail"}},
        {"5-Fone", "(11) 98765-4321", {"clifor_fone_tail"}},
    };
    for (const auto& [mode, key, indexes] : cases) {
        SCOPED_TRACE(key.toStdString());
        const auto query = brelux::meaningQuery(key, brelux::meaningFields(mode), target,
                                                brelux::meaningOrder(mode));
        ASSERT_TRUE(query);
        platform::db::Recordset plan;
        // SQLite's EXPLAIN QUERY PLAN puts the step text in its last column, and PostgreSQL's
        // EXPLAIN returns a single column. Reading the last field covers both engines.
        plan.open((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + query->bound, *cn,
                  platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                  query->parameters);
        QString text;
        for (; !plan.eof(); plan.moveNext())
            text += plan.field(plan.fieldCount() - 1).text() + '\n';
        for (const QString& index : indexes)
            EXPECT_TRUE(text.contains(index)) << text.toStdString();
        // A full scan of clifor, in either engine's wording, fails the case even when an index is
        // also named.
        EXPECT_FALSE(text.contains(sqlite ? "SCAN clifor" : "Seq Scan")) << text.toStdString();
    }
}

// Keys that an engine could read as syntax, or that a C string would cut, are text: the mode's own
// query gives its answer (% and _ are its like's wildcards), the search by meaning takes every
// character as it is, and no box but the not-found one shows.
TEST_P(MeaningSearch, KeysAreTextWhateverTheyHold) {
    // In the C++ literal, "\\" is a single backslash in the SQL. T06 therefore holds one backslash
    // in its name and in its alias.
    cn->execute(
        "INSERT INTO clifor (cf_codigo, cf_tipo, cf_nome, cf_apelido, cf_docto, "
        "cf_cidade, cf_uf, cf_desabilitado) VALUES ('T06', 'F', 'ABC\\ COMÉRCIO DE "
        "PEÇAS', 'ABC\\', '00.111.222/0001-33', 'OSASCO', 'SP', 'N')");
    const QString tests = "cf_codigo like 'T%'";
    QString words;  // a megabyte of different words
    // Multiples of the step, written in base 36, are distinct for distinct i. Words are appended
    // until the text reaches 1 << 20 = 1,048,576 characters.
    for (int i = 0; words.size() < (1 << 20); ++i) words += QString::number(i * 7919, 36) + ' ';
    const QStringList allTests{"T01", "T02", "T04", "T06"};
    struct HostileCase {
        const char* name;
        QString mode, key, condicao;
        QStringList codes;
    };
    // The mode's own like treats % and _ as wildcards, so "%" finds every enabled T name, and
    // "quí%xote" is answered by the like. By meaning, "qui%xote" needs a literal percent that no
    // name holds, so it finds nothing. The NUL, control-character and oversized keys must all end
    // in the not-found box.
    const std::vector<HostileCase> cases = {
        {"percent, a wildcard of the mode's like", "2-Nome", "%", tests, allTests},
        {"underscore, a wildcard of the mode's like", "2-Nome", "_", tests, allTests},
        {"a wildcard inside the name", "2-Nome", "quí%xote", tests, {"T01", "T02", "T04"}},
        {"a percent by meaning is a percent", "2-Nome", "qui%xote", tests, {}},
        {"backslash at the end", "2-Nome", "abc\\", tests, {"T06"}},
        {"backslash alone", "3-Apelido", "\\", tests, {"T06"}},
        {"backslash inside", "2-Nome", "c\\ co", tests, {"T06"}},
        {"backslash by meaning", "2-Nome", "pecas abc\\", tests, {"T06"}},
        {"apostrophe", "2-Nome", "o'brien", tests, {"T04"}},
        {"grave accent for the apostrophe", "2-Nome", "o`brien", tests, {}},
        {"apostrophe in a document", "4-Docto", "x`1", tests, {"T04"}},
        {"double quotes", "2-Nome", "\"quixote\"", tests, {}},
        {"spliced SQL", "2-Nome", "x' or '1'='1", tests, {}},
        {"spliced SQL in the code", "1-Código", "T01' --", tests, {}},
        {"control characters", "2-Nome", "\x01\x02", "", {}},
        {"a tab after the word", "2-Nome", "quíxote\t", tests, {"T01", "T02", "T04"}},
        {"NUL inside a name key", "2-Nome", QString("silva") + QChar(0) + "' or '1'='1", "", {}},
        {"NUL alone", "2-Nome", QString(QChar(0)), "", {}},
        {"NUL in a code", "1-Código", QString("1") + QChar(0) + "x", "", {}},
        {"NUL in a document", "4-Docto", QString("123.456.789-09") + QChar(0), "", {}},
        {"NUL in a phone", "5-Fone", QString(QChar(0)) + "987654321", "", {}},
        {"32,767 two-byte letters", "2-Nome", QString(32767, QChar(0xE7)), "", {}},
        {"a megabyte of one letter", "3-Apelido", QString(1 << 20, 'a'), "", {}},
        {"a megabyte of words", "2-Nome", words, "", {}},
        {"a megabyte in a document", "4-Docto", QString(1 << 20, '1'), "", {}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list means the not-found box showed; any other box would fail inside found.
        EXPECT_EQ(found(c.mode, c.key, c.condicao), c.codes);
    }
    platform::db::Recordset all;
    all.open("select count(*) from clifor where cf_codigo like 'T%'", *cn);
    // Five T rows must remain after every key has run, so no key changed the table.
    EXPECT_EQ(all.field(0).number(), 5);
}

// The key box holds 32,767 characters; a caller of the queries (a worker, a host) may pass more.
// A megabyte runs on both engines in each mode: a key of % is the like's wildcard of the name and
// alias searches (and a percent sign to the search by meaning), anything else finds no party.
TEST_P(MeaningSearch, QueriesOfAMegabyteKeyRun) {
    const brelux::SqlDialect dialect = brelux::dialectOf(*cn);
    const brelux::MeaningTarget target{"clifor", "", dialect, brelux::hasWordIndex(*cn, "clifor")};
    QString words;
    for (int i = 0; words.size() < (1 << 20); ++i) words += QString::number(i * 7919, 36) + ' ';
    // A like of percent signs alone matches every name, so a name search finds every enabled
    // party. The alias count skips empty aliases, since isEmpty is true for null text as well.
    const qsizetype enabled =
        std::count_if(parties.cbegin(), parties.cend(), [](const Party& p) { return p.enabled; });
    const qsizetype enabledWithAlias =
        std::count_if(parties.cbegin(), parties.cend(),
                      [](const Party& p) { return p.enabled && !p.apelido.isEmpty(); });
    const auto rows = [&](const QString& sql, const QVariantList& values) {
        platform::db::Recordset rs;
        rs.open(sql, *cn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                values);
        // A recordset that failed to open gives -1. That never equals an expected count, so the
        // failure shows as a mismatch.
        return rs.state() == platform::db::State::Open ? qsizetype(rs.recordCount()) : -1;
    };
    const std::vector<std::pair<QString, QString>> keys = {
        {"one letter", QString(1 << 20, 'a')},
        {"words", words},
        {"percent signs", QString(1 << 20, '%')},
        {"a NUL inside", QString(1 << 19, 'a') + QChar(0) + QString(1 << 19, 'b')},
    };
    for (const auto& [name, key] : keys) {
        for (const QString mode : {"", "1-Código", "2-Nome", "3-Apelido", "4-Docto", "5-Fone"}) {
            SCOPED_TRACE((name + " in mode " + mode).toStdString());
            const brelux::PartyQuery own = brelux::searchQuery(mode, key, "clifor", "", dialect);
            const bool wildcards = name == "percent signs";
            // Only the percent-sign key, and only in the name and alias modes, expects rows from
            // the mode's own query. Every other combination expects none.
            const qsizetype all = mode == "2-Nome"      ? enabled
                                  : mode == "3-Apelido" ? enabledWithAlias
                                                        : 0;
            try {
                EXPECT_EQ(rows(own.bound, own.parameters), wildcards ? all : 0);
                const auto meaning = brelux::meaningQuery(key, brelux::meaningFields(mode), target);
                // When meaningQuery gives no query for the mode, only the mode's own query is
                // checked.
                if (meaning) {
                    // By meaning, percent signs are plain text, so even that key finds no party.
                    EXPECT_EQ(rows(meaning->bound, meaning->parameters), 0);
                }
            } catch (const platform::db::Error& e) {
                // An engine error is recorded and the loop goes on with the next mode.
                ADD_FAILURE() << e.description().toStdString();
            }
        }
    }
}

// Each engine folds a text exactly as the program folds a key: the index and the comparison of
// one side, the key of the other.
class Folding : public ::testing::TestWithParam<DbEngine> {};

TEST_P(Folding, TheEngineFoldsAsTheProgramDoes) {
    QTemporaryDir dir;
    REQUIRE_ENGINE(setup, GetParam(), dir.path(), 5000);
    platform::db::Connection cn;
    cn.open(setup.connectionString);
    const brelux::SqlDialect dialect = brelux::dialectOf(cn);
    // One select computes the three SQL foldings of the bound value: name folding, character
    // folding, and the last 8 characters of the character folding. Each is compared with the
    // program's function on the same text.
    const QString sql =
        "select " + brelux::foldNameSql("v", dialect) + ", " +
        brelux::foldCharactersSql("v", dialect) + ", " +
        brelux::lastCharactersSql(brelux::foldCharactersSql("v", dialect), 8, dialect) +
        " from (select " + (GetParam() == DbEngine::SQLite ? "?" : "?::text") + " as v) t";
    // The texts cover precomposed accented letters, bases followed by combining marks, letters and
    // symbols with no decomposition, phone and document punctuation, a no-break space, a tab, and
    // the empty text.
    QStringList texts = {
        "ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿ",
        "JOSÉ da Silva, São João",
        "jose",  // ASCII alone
        QString("Jose") + QChar(0x0301) + " Conc" + QChar(0x0327) + "a" + QChar(0x0303) + "o",
        QString::fromUtf8("ÆÐÞßŒőĞ€ 😀 ×÷"),  // stays as it is
        " (11) 98765-4321 ",
        "12.abc.345/01DE-35",
        QString("a'b\"c`d\\e;f:g_h+i*j#k,l") + QChar(0x00A0) + "m\tn!o?p%q",
        "",
    };
    // A NUL inside the text is tried on SQLite only.
    if (GetParam() == DbEngine::SQLite) texts << QString("a") + QChar(0) + "É";
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        platform::db::Recordset rs;
        rs.open(sql, cn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                {text});
        EXPECT_EQ(rs.field(0).text(), brelux::foldName(text));
        EXPECT_EQ(rs.field(1).text(), brelux::foldCharacters(text));
        // (SQLite's substr counts characters up to a NUL; no stored phone holds one.)
        if (!text.contains(QChar(0))) {
            EXPECT_EQ(rs.field(2).text(), brelux::lastCharacters(brelux::foldCharacters(text), 8));
        }
    }
    // These are fixed points of the program's own folding, independent of any engine.
    EXPECT_EQ(brelux::foldName("JOSÉ"), "jose");
    EXPECT_EQ(brelux::foldName("Conceição"), "conceicao");
    EXPECT_EQ(brelux::foldCharacters(" 123.456.789-09 "), "12345678909");
    EXPECT_EQ(brelux::foldCharacters("12.abc.345/01de-35"), "12ABC34501DE35");
    // lastCharacters counts characters, not UTF-16 units. The emoji is a surrogate pair, yet the
    // last 2 characters of "1😀2" are the emoji and "2".
    EXPECT_EQ(brelux::lastCharacters(QString::fromUtf8("1😀2"), 2), QString::fromUtf8("😀2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Folding,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), engineName);

INSTANTIATE_TEST_SUITE_P(Engines, MeaningSearch,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), engineName);

}  // namespace
