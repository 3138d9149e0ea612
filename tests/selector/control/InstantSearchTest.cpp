// Search as the clerk types (the instantSearch property), on the demo database with the tests'
// own parties (T01..T04, see SelectorFixture.h): the list under the key box, its keys and its
// pick, the worker's own connection, stale answers and their cancellation, a failure of that
// connection, and the property turned off.

#include "selector/control/InstantList.h"
#include "selector/control/InstantQuery.h"
#include "selector/control/InstantSearch.h"
#include "tests/selector/control/SelectorFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTreeWidget>

#include <atomic>

using namespace selector_testing;

namespace {

const QString kOnlyTests = QStringLiteral("cf_codigo like 'T%'");
const QString kAnt = QStringLiteral("ANTÔNIO QUÍXOTE");
const QString kMaria = QStringLiteral("MARIA QUÍXOTE");
const QString kPatrick = QStringLiteral("PATRICK O'BRIEN QUÍXOTE");

// Counts the Escape keys that reach a widget.
class EscapeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

class Instant : public SelectorDb {
protected:
    void SetUp() override {
        SelectorDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        connectControl();
        // The list's searches run on a connection of their own, which has not the host's
        // search_path: the table is named with its schema.
        if (!schema.isEmpty()) control->setTabela(schema + QStringLiteral(".clifor"));
        control->setCondicao(kOnlyTests);
        control->setInstantSearch(true);
        showHost();
        tdbChave(control)->setFocus();
        ASSERT_TRUE(tdbChave(control)->hasFocus());
    }

    brelux::ZiredBreluxPrivate& inner() { return *brelux::ZiredBreluxPrivate::get(control); }

    // Types the text into the key box as the clerk does, one character at a time.
    void type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(tdbChave(control), &press);
        }
    }
    // Empties the key box and types the key.
    void retype(const QString& key) {
        tdbChave(control)->clear();
        type(key);
    }

    // Waits for what the newest search hands on (answer or failure): false after `ms`. Call it
    // right after typing (answers arrive through the event loop, which typing does not run).
    bool waitForAnswer(int ms = 10000) {
        brelux::InstantSearch* search = inner().instant_;
        if (!search) return false;
        QSignalSpy answered(search, &brelux::InstantSearch::answered);
        QSignalSpy failed(search, &brelux::InstantSearch::failed);
        return QTest::qWaitFor([&] { return answered.count() + failed.count() > 0; }, ms);
    }

    QFrame* list() { return control->findChild<QFrame*>(QStringLiteral("instantList")); }
    bool listShown() { return list() && list()->isVisible(); }
    QTreeWidget* entries() {
        return control->findChild<QTreeWidget*>(QStringLiteral("instantEntries"));
    }
    // The first column of every entry shown ("mais…" included); nothing when the list is hidden.
    QStringList shownNames() {
        QStringList names;
        if (!listShown()) return names;
        for (int i = 0; i < entries()->topLevelItemCount(); ++i)
            names << entries()->topLevelItem(i)->text(0);
        return names;
    }

    // What a host reads after a pick, and the control's inside.
    struct State {
        QString nome, docto, cidade, key;
        qint32 contReg;
        bool found;
        bool operator==(const State&) const = default;
    };
    State state() {
        return {control->Nome(),           control->Docto(),   lblCidade(control)->text(),
                tdbChave(control)->text(), control->ContReg(), found(control)};
    }
};

TEST_P(Instant, WordsInAnyOrderAcrossFieldsWithoutRegardToAccentsCaseOrPunctuation) {
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"quíxote", {kAnt, kMaria, kPatrick}},  // T03 is disabled
        {"QUIXOTE maria", {kMaria}},
        {"maria   quixote", {kMaria}},
        {"tonho antonio", {kAnt}},  // the alias and the name
        {"Antônio", {kAnt}},
        {"ANTONIO", {kAnt}},
        {"quixote 1955556666", {kMaria}},  // the phone
        {"98765432000198", {kAnt}},        // the document without its punctuation
        {"98.765.432/0001-98", {kAnt}},    // and with it
        {"111.444.777-35 maria", {kMaria}},
        {"T02", {kMaria}},  // the code
        {"brien PATRICK", {kPatrick}},
        {"quixote zzz", {}},
    };
    for (const auto& [key, names] : cases) {
        SCOPED_TRACE(key.toStdString());
        retype(key);
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(shownNames(), names);
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_P(Instant, CodeOrDocumentFirstThenNamesThatBeginWithTheKeyThenTheRestByName) {
    const QString insert = QStringLiteral(
        "INSERT INTO clifor (cf_codigo, cf_tipo, cf_nome, cf_docto, cf_desabilitado) VALUES (?, "
        "'C', ?, ?, 'N')");
    cn->execute(insert, {"TIAGO", "ZULMIRA RAMOS", "1"});
    cn->execute(insert, {"T05", "BRUNO TIAGO", "2"});
    cn->execute(insert, {"T06", "TIAGO SOUZA", "3"});
    cn->execute(insert, {"T07", "ANA TIAGO", "4"});
    cn->execute(insert, {"T08", "TIAGO ALVES", "5"});
    type("TIAGO");
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(shownNames(), QStringList({"ZULMIRA RAMOS", "TIAGO ALVES", "TIAGO SOUZA", "ANA TIAGO",
                                         "BRUNO TIAGO"}));
}

TEST_P(Instant, TheListShowsEightAndMaisOpensTheResultsWindowOverEveryMatch) {
    control->setCondicao(QString());
    const QString insert = QStringLiteral(
        "INSERT INTO clifor (cf_codigo, cf_tipo, cf_nome, cf_desabilitado) VALUES (?, 'C', ?, "
        "'N')");
    for (int i = 0; i < 9; ++i)
        cn->execute(insert,
                    {QStringLiteral("T1%1").arg(i), QStringLiteral("SILVA TESTE %1").arg(i)});
    platform::db::Recordset count;
    count.open(QStringLiteral("select count(*) as n from clifor where cf_desabilitado = 'N' and "
                              "(upper(cf_nome) like '%SILVA%' or upper(cf_apelido) like "
                              "'%SILVA%')"),
               *cn);
    const int matches = int(count.field(QStringLiteral("n")).number());

    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    type("silva");
    ASSERT_TRUE(waitForAnswer());
    const QStringList names = shownNames();
    ASSERT_EQ(names.size(), brelux::kInstantListSize + 1);
    EXPECT_EQ(names.back(), brelux::InstantList::kMore);
    // "mais…" by the keys: the results window over every match, the person picks its third row.
    for (int i = 0; i < names.size(); ++i) QTest::keyClick(tdbChave(control), Qt::Key_Down);
    pickRow = 2;
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(resultsShown, 1);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(control->ContReg(), matches);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(found(control));
    EXPECT_TRUE(control->Nome().contains(QStringLiteral("SILVA"))) << control->Nome().toStdString();
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_P(Instant, APickIsShownAndAnnouncedAsAPickInTheResultsWindow) {
    // The mode's search, the person picking the second of three rows in the results window.
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    selectMode(QStringLiteral("2-Nome"));
    pickRow = 1;
    tdbChave(control)->setText(QStringLiteral("quíxote"));
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    ASSERT_EQ(resultsShown, 1);
    ASSERT_EQ(changes.count(), 1);
    const State byResultsWindow = state();
    ASSERT_EQ(byResultsWindow.nome, kMaria);

    // The same party from the list, by the keys: the same state, one MudaCodigo more. (The host
    // window active again, as a window manager makes it once the results window has gone.)
    showHost();
    tdbChave(control)->setFocus();
    control->setNome(QStringLiteral("-"));
    retype(QStringLiteral("quíxote"));
    ASSERT_TRUE(waitForAnswer());
    ASSERT_EQ(shownNames(), QStringList({kAnt, kMaria, kPatrick}));
    QTest::keyClick(tdbChave(control), Qt::Key_Down);
    QTest::keyClick(tdbChave(control), Qt::Key_Down);
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(state(), byResultsWindow);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(resultsShown, 1);
    // The party shown answers the key: Enter does not search again.
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 2);

    // By a click.
    retype(QStringLiteral("quixote"));
    ASSERT_TRUE(waitForAnswer());
    QTreeWidget* view = entries();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(view->topLevelItem(2)).center());
    EXPECT_EQ(control->Nome(), kPatrick);
    EXPECT_EQ(control->Docto(), "X'1");
    EXPECT_EQ(lblCidade(control)->text(), "DUBLIN/EX");
    EXPECT_EQ(control->ContReg(), 3);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(tdbChave(control)->hasFocus());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_P(Instant, EscapeClosesTheListOnly) {
    EscapeCounter escapes;
    host.installEventFilter(&escapes);
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    type("quixote");
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(listShown());
    QTest::keyClick(tdbChave(control), Qt::Key_Down);
    QTest::keyClick(tdbChave(control), Qt::Key_Escape);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(tdbChave(control)->text(), "quixote");
    EXPECT_TRUE(tdbChave(control)->hasFocus());
    EXPECT_EQ(escapes.count, 0) << "the list's Escape is not the host's";
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(found(control));
    // With the list closed, Escape is the host's again.
    QTest::keyClick(tdbChave(control), Qt::Key_Escape);
    EXPECT_EQ(escapes.count, 1);
    EXPECT_TRUE(ui.boxes().empty());

    // The list does not stay behind when its window moves.
    retype(QStringLiteral("quixote"));
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(listShown());
    host.move(host.pos() + QPoint(40, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listShown(); }, 2000));
}

// The host gives the control another connection: the searches while typing follow it.
TEST_P(Instant, AnotherConnectionIsSearchedThrough) {
    if (GetParam() != DbEngine::SQLite) GTEST_SKIP() << "one database file per connection";
    type("maria");
    ASSERT_TRUE(waitForAnswer());
    ASSERT_EQ(shownNames(), QStringList({kMaria}));
    const QString other = dir.path() + QStringLiteral("/outra.db");
    ASSERT_TRUE(QFile::copy(dir.path() + QStringLiteral("/empresa.db"), other));
    auto second = std::make_shared<platform::db::Connection>();
    second->open(QStringLiteral("Provider=SQLite;Data Source=") + other);
    second->execute(
        QStringLiteral("UPDATE clifor SET cf_nome = 'MARIA NOVA' WHERE cf_codigo = 'T02'"));
    control->setConexao(second);
    EXPECT_EQ(inner().instant_, nullptr);
    retype(QStringLiteral("maria"));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(shownNames(), QStringList({"MARIA NOVA"}));
}

TEST_P(Instant, EnterWithTheListClosedAndLeavingTheKeyBoxSearchByTheMode) {
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    selectMode(QStringLiteral("1-Código"));
    type("T01");
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(listShown());
    // No entry chosen: Enter is the key box's, the mode's search.
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(sqlText(control).endsWith(" and cf_codigo = 'T01'"))
        << sqlText(control).toStdString();
    EXPECT_EQ(control->Nome(), kAnt);
    EXPECT_EQ(control->ContReg(), 1);
    EXPECT_EQ(changes.count(), 1);
    // An answer still on its way does not bring the list back.
    QTest::qWait(300);
    EXPECT_FALSE(listShown());

    // Leaving the key box (for another field of the host).
    QLineEdit other(&host);
    other.show();
    retype(QStringLiteral("T02"));
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(listShown());
    other.setFocus();
    EXPECT_FALSE(listShown());
    EXPECT_EQ(control->Nome(), kMaria);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(ui.boxes().empty());
}

// The first search is made slow on purpose; the clerk goes on typing meanwhile. Its answer is
// never shown, and it is cancelled on the database: the one thread of the searches answers the
// later key long before the slow statement could have ended.
TEST_P(Instant, ASlowAnswerOvertakenByALaterOneIsNeverShown) {
    std::atomic<bool> slowStarted{false};
    std::atomic<quint64> slowSequence{0};
    const bool sqlite = GetParam() == DbEngine::SQLite;
    inner().instantHook_ = [&](const brelux::PartyQuery& query, quint64 sequence) {
        quint64 none = 0;
        if (!slowSequence.compare_exchange_strong(none, sequence) && slowSequence != sequence)
            return query;
        brelux::PartyQuery slow = query;
        if (sqlite) {
            // A long count first, as a condition of the statement's own where clause (wrapping
            // the statement would nest its foldings deeper than SQLite's parser goes).
            const qsizetype where = query.bound.indexOf(QStringLiteral(" where ")) + 7;
            slow.bound =
                "with recursive n(i) as (select 1 union all select i + 1 from n where i "
                "< 2000000000) " +
                query.bound.left(where) + "(select max(i) from n) > 0 and " +
                query.bound.mid(where);
        } else {
            slow.bound = "select q.* from (" + query.bound + ") q, pg_sleep(120)";
        }
        slowStarted = true;
        return slow;
    };
    QElapsedTimer clock;
    clock.start();
    type("q");
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowStarted.load(); }, 5000));
    QTest::qWait(300);  // the slow statement is on the database now
    QSignalSpy answered(inner().instant_, &brelux::InstantSearch::answered);
    type("uixote maria");
    ASSERT_TRUE(waitForAnswer(30000));
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(shownNames(), QStringList({kMaria}));
    // Nothing else comes.
    QTest::qWait(500);
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(shownNames(), QStringList({kMaria}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes()[0].text.toStdString();
}

TEST_P(Instant, AFailureOfItsOwnConnectionIsReportedOnceAndTheModeSearchGoesOn) {
    // One key: its search is the one that meets the failure (a failure met by a search that a
    // later key has overtaken is not the clerk's concern when the later one works).
    if (GetParam() == DbEngine::SQLite) {
        // The host's connection keeps the file it opened; a new one finds none.
        ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/empresa.db")));
        type("m");
    } else {
        // The server ends the list's connection in the middle of its search.
        std::atomic<bool> slowStarted{false};
        inner().instantHook_ = [&](const brelux::PartyQuery& query, quint64) {
            brelux::PartyQuery slow = query;
            slow.bound = "select q.* from (" + query.bound + ") q, pg_sleep(30)";
            slowStarted = true;
            return slow;
        };
        type("m");
        ASSERT_TRUE(QTest::qWaitFor([&] { return slowStarted.load(); }, 5000));
        platform::db::Recordset ended;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                ended.open(
                    QStringLiteral("select pg_terminate_backend(pid, 10000) as ended "
                                   "from pg_stat_activity where pid <> pg_backend_pid() "
                                   "and query like ?"),
                    *cn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                    {QStringLiteral("%") + schema + QStringLiteral(".clifor%pg_sleep(30)%")});
                const bool one = ended.recordCount() == 1;
                ended.close();
                return one;
            },
            5000));
        inner().instant_->setStatementHook({});
    }
    ASSERT_TRUE(waitForAnswer());
    EXPECT_FALSE(listShown());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.startsWith(
        QStringLiteral("A pesquisa enquanto se digita não está disponível.\n\r")))
        << ui.boxes()[0].text.toStdString();
    EXPECT_EQ(ui.boxes()[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(ui.boxes()[0].title, "Procura de Cliente/Fornecedor");
    type("aria quixote");
    ASSERT_TRUE(waitForAnswer());
    if (GetParam() == DbEngine::SQLite) {
        // Still failing: not shown again.
        EXPECT_EQ(ui.boxes().size(), 1u);
        EXPECT_FALSE(listShown());
    } else {
        // The next key opens a connection again.
        EXPECT_EQ(shownNames(), QStringList({kMaria}));
    }
    // The mode's search, on the host's connection, goes on.
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    selectMode(QStringLiteral("1-Código"));
    retype(QStringLiteral("T01"));
    QTest::keyClick(tdbChave(control), Qt::Key_Escape);
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(control->Nome(), kAnt);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_P(Instant, TurningItOffRestoresTheControlAsItWas) {
    type("quixote");
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(listShown());
    ASSERT_TRUE(inner().instant_->connectionOpen());
    control->setInstantSearch(false);
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(inner().instant_, nullptr) << "the thread and its connection are gone";

    // Typing starts nothing; the keys do what they did before the list.
    EscapeCounter escapes;
    host.installEventFilter(&escapes);
    QSignalSpy changes(control, &brelux::ZiredBrelux::MudaCodigo);
    selectMode(QStringLiteral("2-Nome"));
    pickRow = 1;
    retype(QStringLiteral("quíxote"));
    QTest::qWait(300);
    EXPECT_EQ(inner().instant_, nullptr);
    EXPECT_EQ(list(), nullptr);
    QTest::keyClick(tdbChave(control), Qt::Key_Escape);
    EXPECT_EQ(escapes.count, 1);
    QTest::keyClick(tdbChave(control), Qt::Key_Down);
    QTest::keyClick(tdbChave(control), Qt::Key_Return);
    EXPECT_EQ(resultsShown, 1);
    EXPECT_EQ(control->Nome(), kMaria);
    EXPECT_EQ(changes.count(), 1);

    // A control that never had it on never starts a thread.
    brelux::ZiredBrelux plain(&host);
    plain.setTabela(control->Tabela());
    plain.setConexao(cn);
    plain.show();
    tdbChave(&plain)->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(tdbChave(&plain), &press);
    EXPECT_EQ(brelux::ZiredBreluxPrivate::get(&plain)->instant_, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, Instant,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL), engineName);

}  // namespace
