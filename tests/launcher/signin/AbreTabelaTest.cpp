// abretabela on every engine: SQLite, PostgreSQL and PostgreSQL through ODBC, with a real lock
// held by another connection.

#include "launcher/core/ErrorLog.h"
#include "launcher/signin/AbreTabela.h"
#include "launcher/signin/Conexao.h"
#include "platform/db/Error.h"
#include "tests/support/DbEngines.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <gtest/gtest.h>

#include <functional>

using platform::BoxAnswer;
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

// The scripted service, with a hook that runs while a box is up (the person acting meanwhile).
class HookedUi final : public platform::UiService {
public:
    // Keeps a reference to the scripted service and takes its program title, so boxes shown here
    // carry the same default title. The fixture declares t before ui, so t.ui outlives this
    // wrapper.
    explicit HookedUi(platform::ScriptedUiService& inner)
        : UiService(inner.programTitle()), inner_(inner) {}
    // Runs before the scripted answer is taken. A test can use it to change the world between the
    // question and the answer, for example by releasing a lock the question is about.
    std::function<void(const BoxRecord&)> whileShown;

    // Pointer calls are forwarded, so the scripted service's pointer history records every change
    // abretabela makes through this wrapper.
    MousePointer pointer() const override { return inner_.pointer(); }
    void setPointer(MousePointer pointer) override { inner_.setPointer(pointer); }
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override {
        return inner_.openFileName(parent, title, folder, filter);
    }
    QString folderName(QWidget* parent, const QString& title, const QString& folder) override {
        return inner_.folderName(parent, title, folder);
    }

protected:
    // The hook runs first. Then message() records the box in t.ui.boxes() and returns the next
    // queued answer, so every box shown through ctx stays visible to the tests.
    BoxAnswer show(const BoxRecord& box) override {
        if (whileShown) whileShown(box);
        return inner_.message(box.text, box.icon, box.buttons, box.title, box.defaultButton);
    }

private:
    platform::ScriptedUiService& inner_;
};

// This question comes up once for each attempt that fails on a held lock. Yes is its default
// button, and answering Yes makes abretabela try again.
const BoxRecord kPergunta{
    QStringLiteral(
        "A tabela já está aberta por outro aplicativo. Deseja tentar a abertura novamente?"),
    BoxIcon::Question, BoxButtons::YesNo, BoxAnswer::Yes, QStringLiteral("Abertura de tabela")};

class AbreTabela : public ::testing::TestWithParam<DbEngine> {
protected:
    // When engineSetup gives nothing, SKIP_WITHOUT_PG_SERVER skips the test; the SQLite run never
    // needs a server. The table gets a unique name, so runs on one server don't collide.
    void SetUp() override {
        auto setup = testing_support::engineSetup(GetParam(), t.dir.path(), 150);
        if (!setup) SKIP_WITHOUT_PG_SERVER();
        engine = *setup;
        ctx.strConexao = engine.connectionString;
        qv::AbreConexao(ctx);
        table = testing_support::uniqueTableName("usuario_system");
        cn().execute(QStringLiteral("CREATE TABLE %1 (login_id VARCHAR(30), senha VARCHAR(30), "
                                    "supervisor SMALLINT)")
                         .arg(table));
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(table);
        cn().execute(insert, {QStringLiteral("ana"), QStringLiteral("Ana2024"), 0});
        cn().execute(insert, {QStringLiteral("carlos"), QStringLiteral("SenhaForte"), 1});
        // This row, with a quote in its login and nulls in both other columns, is what the "null
        // fields" case selects.
        cn().execute(insert, {QStringLiteral("O'Brien"), QVariant(), QVariant()});
    }
    void TearDown() override {
        // The table is dropped only over an open connection. Errors are swallowed, so a failed
        // drop cannot hide the test's own result.
        if (ctx.cnConexao && cn().state() == State::Open) {
            try {
                cn().execute(QStringLiteral("DROP TABLE %1").arg(table));
            } catch (const platform::db::Error&) {
            }
        }
    }

    platform::db::Connection& cn() { return *ctx.cnConexao; }
    // The log's name depends on the test clock's fixed time, so every call within a test finds the
    // same file.
    QString logFile() const { return qv::errorLogPath(ctx, t.clock.now()); }
    // The lines of the log's "Erros" section.
    QStringList loggedErrors() const {
        const QString text = QString::fromUtf8(testing_support::readBytes(logFile()));
        QStringList lines;
        bool inErros = false;
        // A line starting with '[' opens a section, and inErros is set only by an exact "[Erros]".
        // Lines under other headers, such as [strSql], are skipped.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line.startsWith('['))
                inErros = line == QLatin1String("[Erros]");
            else if (inErros)
                lines << line;
        }
        return lines;
    }

    testing_support::LauncherTestContext t;
    HookedUi ui{t.ui};
    // Built on the hooked ui rather than t.ui, so abretabela's boxes pass through whileShown.
    // Everything else comes from the shared test context.
    qv::AppContext ctx{
        ui, t.settings, t.clock, t.starter, t.ctx.programFolder, t.ctx.programName, t.ctx.version};
    testing_support::EngineSetup engine;
    QString table;
};

// The record set cases: the record set starts open over another source each time, so every case
// also shows that an open record set is closed and opened again with the new source.
struct OpenCase {
    const char* name;
    const char* source;  // %1 stands for the table
    // Passed to abretabela as is. Per the cases below, 1 opens static read-only, 0 dynamic
    // optimistic and 2 dynamic pessimistic; 5 and -1 open nothing, yet the call still returns
    // true.
    qint32 mode;
    bool opens;
    std::function<void(Recordset&)> check;
};

TEST_P(AbreTabela, RecordSetCases) {
    const OpenCase cases[] = {
        {"table name, mode 1", "%1", 1, true,
         [](Recordset& rs) {
             EXPECT_EQ(rs.recordCount(), 3);
             EXPECT_EQ(rs.cursorType(), CursorType::Static);
             EXPECT_EQ(rs.lockType(), LockType::ReadOnly);
             // Upper case here and "Supervisor" below show that field names are found regardless
             // of letter case.
             EXPECT_EQ(rs.field("LOGIN_ID").text(), "ana");
         }},
        {"select, mode 0", "select * from %1 where supervisor = 1", 0, true,
         [](Recordset& rs) {
             EXPECT_EQ(rs.recordCount(), 1);
             EXPECT_EQ(rs.cursorType(), CursorType::Dynamic);
             EXPECT_EQ(rs.lockType(), LockType::Optimistic);
             EXPECT_EQ(rs.field("senha").text(), "SenhaForte");
             EXPECT_TRUE(rs.field("supervisor").boolean());
         }},
        {"empty result, mode 2", "select * from %1 where login_id = 'ninguem'", 2, true,
         [](Recordset& rs) {
             EXPECT_TRUE(rs.eof());
             EXPECT_TRUE(rs.bof());
             EXPECT_EQ(rs.recordCount(), 0);
             EXPECT_EQ(rs.cursorType(), CursorType::Dynamic);
             EXPECT_EQ(rs.lockType(), LockType::Pessimistic);
         }},
        {"null fields", "select senha, supervisor from %1 where login_id like 'O''B%'", 1, true,
         [](Recordset& rs) {
             ASSERT_EQ(rs.recordCount(), 1);
             EXPECT_TRUE(rs.field("senha").isNull());
             EXPECT_TRUE(rs.field("Supervisor").isNull());
         }},
        {"bookmarks", "select login_id from %1 order by login_id", 1, true,
         [](Recordset& rs) {
             // Moves to the second row, marks it, goes back to the first, then jumps to the mark.
             // The field must read the second row's login again.
             rs.moveNext();
             const qint32 mark = rs.bookmark();
             const QString there = rs.field("login_id").text();
             rs.moveFirst();
             rs.setBookmark(mark);
             EXPECT_EQ(rs.field("login_id").text(), there);
         }},
        {"mode 5 opens nothing", "%1", 5, false, {}},
        {"mode -1 opens nothing", "%1", -1, false, {}},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recordset rs;
        // The record set is opened over another select first, so each case also shows that an open
        // set is closed and reopened with the new source.
        ASSERT_TRUE(
            qv::abretabela(ctx, rs, QStringLiteral("select login_id from %1").arg(table), cn(), 1));
        ASSERT_EQ(rs.state(), State::Open);
        // Clearing the boxes and counting the pointer history here keeps only this call's boxes
        // and pointer changes under check.
        t.ui.clear();
        const auto pointersBefore = t.ui.pointerHistory().size();

        const QString source = QString::fromUtf8(c.source).arg(table);
        EXPECT_TRUE(qv::abretabela(ctx, rs, source, cn(), c.mode));
        ASSERT_EQ(rs.state(), c.opens ? State::Open : State::Closed);
        if (c.opens) {
            EXPECT_EQ(rs.source(), source);
            c.check(rs);
        }
        EXPECT_TRUE(t.ui.boxes().empty());
        const std::vector<MousePointer> pointers(t.ui.pointerHistory().begin() + pointersBefore,
                                                 t.ui.pointerHistory().end());
        // A call that fails nothing sets the hourglass once and the default once, even when the
        // mode opens nothing.
        EXPECT_EQ(pointers, (std::vector{MousePointer::Hourglass, MousePointer::Default}));
    }
    // No case failed, so nothing was logged and no log file exists.
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_P(AbreTabela, LockedTableAsksAgainAndOpensOnceReleased) {
    // A second connection holds the lock, so abretabela's own connection fails the way it would
    // against another program.
    platform::db::Connection holder;
    holder.open(engine.holderString);
    testing_support::holdTableLock(holder, engine, table);
    int asked = 0;
    ui.whileShown = [&](const BoxRecord&) {
        // The first question is answered while the lock is still held, so the first retry fails.
        // The lock is released during the second question, so the second retry opens the table.
        if (++asked == 2)
            testing_support::releaseTableLock(holder);  // freed during the 2nd question
    };
    t.ui.queueAnswer(BoxAnswer::Yes);
    t.ui.queueAnswer(BoxAnswer::Yes);

    Recordset rs;
    EXPECT_TRUE(qv::abretabela(ctx, rs, table, cn(), 1));
    EXPECT_EQ(rs.state(), State::Open);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(t.ui.boxes(), (std::vector{kPergunta, kPergunta}));
    // Hourglass, then the default at each failure; the retries run with the default pointer.
    EXPECT_EQ(t.ui.pointerHistory(), (std::vector{MousePointer::Hourglass, MousePointer::Default,
                                                  MousePointer::Default, MousePointer::Default}));
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_P(AbreTabela, LockedTableAndNoLogsShowsAndFails) {
    platform::db::Connection holder;
    holder.open(engine.holderString);
    testing_support::holdTableLock(holder, engine, table);
    t.ui.queueAnswer(BoxAnswer::No);
    // Setting strSql makes the log write a [strSql] section holding this statement, checked below.
    ctx.strSql = QStringLiteral("select * from ") + qv::BDTabela(table);

    Recordset rs;
    EXPECT_FALSE(qv::abretabela(ctx, rs, ctx.strSql, cn(), 1));
    EXPECT_EQ(rs.state(), State::Closed);
    ASSERT_EQ(t.ui.boxes().size(), 2u);
    EXPECT_EQ(t.ui.boxes()[0], kPergunta);
    const BoxRecord& box = t.ui.boxes()[1];
    EXPECT_EQ(box.icon, BoxIcon::Stop);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.title, "Erro na Abertura da Tabela");
    ASSERT_TRUE(box.text.startsWith(QStringLiteral("Não foi possível abrir a tabela!\r")));
    // Whatever follows the fixed first line is the driver's description. It must come back word
    // for word at the end of the logged error line.
    const QString description =
        box.text.mid(QStringLiteral("Não foi possível abrir a tabela!\r").size());
    EXPECT_FALSE(description.isEmpty());

    const QStringList logged = loggedErrors();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0],
              QStringLiteral("25/12/2024 14:03:07=QV-K7.funcoesdiv.abretabela -2147467259: ") +
                  description);
    EXPECT_TRUE(QString::fromUtf8(testing_support::readBytes(logFile()))
                    .contains(QStringLiteral("[strSql]\r\n25/12/2024 14:03:07=") + ctx.strSql));
    EXPECT_EQ(ui.pointer(), MousePointer::Default);
    // Releasing the lock lets TearDown's DROP run without waiting on the holder.
    testing_support::releaseTableLock(holder);
}

TEST_P(AbreTabela, SyntaxErrorAsksNothingLogsAndShows) {
    Recordset rs;
    // A syntax error is not a lock, so no question is asked. There is just the Stop box and one
    // logged line with its own error number.
    EXPECT_FALSE(qv::abretabela(ctx, rs, QStringLiteral("selec * from %1").arg(table), cn(), 1));
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0].title, "Erro na Abertura da Tabela");
    EXPECT_EQ(t.ui.boxes()[0].icon, BoxIcon::Stop);
    const QStringList logged = loggedErrors();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(
        logged[0].startsWith("25/12/2024 14:03:07=QV-K7.funcoesdiv.abretabela -2147217900: "))
        << logged[0].toStdString();
    EXPECT_EQ(rs.state(), State::Closed);
}

TEST_P(AbreTabela, HourglassAlreadyShowingIsTheCallersOwn) {
    // When the pointer is already the hourglass, a successful call leaves it untouched. The only
    // entry in the history is this line's own set.
    ui.setPointer(MousePointer::Hourglass);
    Recordset rs;
    EXPECT_TRUE(qv::abretabela(ctx, rs, table, cn(), 1));
    EXPECT_EQ(t.ui.pointerHistory(), std::vector{MousePointer::Hourglass});  // left alone
    EXPECT_EQ(ui.pointer(), MousePointer::Hourglass);

    // Opening a missing table fails. The failure puts the pointer back to the default and logs the
    // error.
    EXPECT_FALSE(qv::abretabela(ctx, rs, QStringLiteral("%1_nao_existe").arg(table), cn(), 1));
    EXPECT_EQ(ui.pointer(), MousePointer::Default);  // a failure resets it
    EXPECT_EQ(rs.state(), State::Closed);
    EXPECT_TRUE(loggedErrors().value(0).contains("-2147217865: "));
}

// Names each instantiation after its engine, so the test names show which engine failed.
std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return testing_support::engineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, AbreTabela,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL, DbEngine::Odbc),
                         engineName);

}  // namespace
