// Record sets and connections on every engine: SQLite, PostgreSQL and PostgreSQL through ODBC.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/DbEngines.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <functional>

using namespace platform::db;
using testing_support::DbEngine;

namespace {

// Runs the call and returns the number of the Error it raised (0 when it raised none).
qint32 errorOf(const std::function<void()>& call) {
    // Only Error is caught here. Any other exception leaves this helper and fails the calling
    // test, so a wrong kind of exception is never read as "no error".
    try {
        call();
    } catch (const Error& e) {
        return e.number();
    }
    // Zero is the no-error answer, so an expectation of an error number fails visibly when the
    // call unexpectedly succeeds.
    return 0;
}

// Every test runs once per engine given at the end of the file. Each run gets a fresh fixture with
// its own temporary folder, open connection and uniquely named three-row table.
class OnEngine : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override {
        // The PostgreSQL settings test below expects lock_timeout to read 150ms, which matches the
        // 150 passed here.
        auto setup = testing_support::engineSetup(GetParam(), dir.path(), 150);
        // No setup comes back when the engine cannot be prepared here, and that case goes to the
        // skip macro.
        if (!setup) {
            SKIP_WITHOUT_PG_SERVER();
        }
        engine = *setup;
        // The connection is opened before the table is created. TearDown drops the table only
        // while this connection is still open.
        cn.open(engine.connectionString);
        table = testing_support::uniqueTableName("rs");
        // The mixed-case column Nome lets the tests check that field lookup ignores case. The
        // NUMERIC(10,2) column stores "12.50", which reads back as the number 12.5.
        cn.execute(QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL, Nome VARCHAR(40), "
                                  "valor NUMERIC(10,2), ativo SMALLINT, obs VARCHAR(40))")
                       .arg(table));
        // The values travel through placeholders, so the apostrophe in O'Brien is data and needs
        // no quoting.
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(table);
        cn.execute(insert, {1, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("12.50"), 1,
                            QStringLiteral("primeiro")});
        // Row 2 covers a zero valor, ativo 0 and a null obs. Row 3 covers a null valor, ativo -1
        // and an empty obs. The value test walks these cases in id order.
        cn.execute(insert, {2, QStringLiteral("O'Brien"), QStringLiteral("0"), 0, QVariant()});
        cn.execute(insert, {3, QStringLiteral("Ana"), QVariant(), -1, QStringLiteral("")});
    }
    // A failing drop is swallowed so teardown never hides the test's own result.
    void TearDown() override {
        if (cn.state() == State::Open) {
            try {
                cn.execute(QStringLiteral("DROP TABLE %1").arg(table));
            } catch (const Error&) {
            }
        }
    }

    // The folder is declared first, so it is destroyed last, after the connection that may use
    // files inside it.
    QTemporaryDir dir;
    testing_support::EngineSetup engine;
    Connection cn;
    QString table;
};

TEST_P(OnEngine, TableNameReadsEveryRowWithFieldsByNameWithoutCase) {
    Recordset rs;
    // A bare table name opens every row of that table, here with a static read-only cursor.
    rs.open(table, cn, CursorType::Static, LockType::ReadOnly);
    ASSERT_EQ(rs.state(), State::Open);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldCount(), 5);
    EXPECT_FALSE(rs.bof());
    EXPECT_FALSE(rs.eof());
    // Rows come in insertion order for this small table on every engine.
    QStringList names;
    while (!rs.eof()) {
        names << rs.field("NOME").text();
        EXPECT_EQ(rs.field("nome").text(), rs.field("Nome").text());
        rs.moveNext();
    }
    EXPECT_EQ(names, (QStringList{"JOÃO DA SILVA", "O'Brien", "Ana"}));
    // Past the last row, both moving forward and reading a field raise NoCurrentRow. Moving back
    // from EOF still lands on the last row, id 3.
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), errors::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs.field("id"); }), errors::NoCurrentRow);
    rs.movePrevious();
    EXPECT_EQ(rs.field("id").number(), 3);
}

TEST_P(OnEngine, ValuesReadAsTextNumberBooleanAndNull) {
    Recordset rs;
    rs.open(QStringLiteral(
                "SELECT id, valor, ativo, obs, (1 = 1) AS sim, (1 = 0) AS nao FROM %1 ORDER BY id")
                .arg(table),
            cn);
    EXPECT_DOUBLE_EQ(rs.field("valor").number(), 12.5);
    EXPECT_TRUE(rs.field("ativo").boolean());
    EXPECT_TRUE(rs.field("sim").boolean());
    EXPECT_FALSE(rs.field("nao").boolean());
    EXPECT_EQ(rs.field("obs").text(), "primeiro");
    // A text column read as a boolean raises TypeMismatch rather than being interpreted from the
    // string "primeiro".
    EXPECT_EQ(errorOf([&] { rs.field("obs").boolean(); }), errors::TypeMismatch);
    rs.moveNext();
    EXPECT_TRUE(rs.field("obs").isNull());
    // value() gives a null as an invalid QVariant instead of raising, unlike text() and number().
    EXPECT_FALSE(rs.field("obs").value().isValid());
    EXPECT_EQ(errorOf([&] { rs.field("obs").text(); }), errors::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { rs.field("obs").number(); }), errors::InvalidUseOfNull);
    EXPECT_FALSE(rs.field("ativo").boolean());
    rs.moveNext();
    EXPECT_TRUE(rs.field("valor").isNull());
    EXPECT_FALSE(rs.field("obs").isNull());  // an empty text is not a null
    EXPECT_EQ(rs.field("obs").text(), "");
    EXPECT_TRUE(rs.field("ativo").boolean());  // -1
    EXPECT_EQ(rs.field("ativo").number(), -1);
    // An unknown field name raises NoSuchField even while there is a current row.
    EXPECT_EQ(errorOf([&] { rs.field("naoexiste"); }), errors::NoSuchField);
}

TEST_P(OnEngine, BoundValuesAreValuesNeverSql) {
    Recordset rs;
    const QString sql = QStringLiteral("SELECT id FROM %1 WHERE Nome = ?").arg(table);
    rs.open(sql, cn, CursorType::Static, LockType::ReadOnly, {QStringLiteral("O'Brien")});
    ASSERT_EQ(rs.recordCount(), 1);
    // field(0) picks the first column by position, and id 2 reads as the text "2".
    EXPECT_EQ(rs.field(0).text(), "2");
    // Closing is needed first, since opening an already open record set raises ObjectOpen.
    rs.close();
    // The injection-shaped text is bound as a plain value, so it matches no Nome and yields zero
    // rows instead of all three.
    rs.open(sql, cn, CursorType::Static, LockType::ReadOnly, {QStringLiteral("x' OR '1'='1")});
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST_P(OnEngine, EmptyResultHasBothEndsAndNoCurrentRow) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM %1 WHERE id > 99").arg(table), cn);
    EXPECT_EQ(rs.state(), State::Open);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    // An empty result still knows its five columns.
    EXPECT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(errorOf([&] { rs.field("id"); }), errors::NoCurrentRow);
    // moveFirst and bookmark also need a row, so on an empty result they raise rather than return
    // a position.
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), errors::NoCurrentRow);
    EXPECT_EQ(errorOf([&] { rs.bookmark(); }), errors::NoCurrentRow);
}

TEST_P(OnEngine, BookmarksNameRowsAndAssigningMoves) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT id, Nome FROM %1 ORDER BY id DESC").arg(table), cn);
    // With DESC order the rows are ids 3, 2, 1. One step forward reaches id 2, whose bookmark is
    // its 1-based position 2.
    rs.moveNext();
    const qint32 mark = rs.bookmark();
    EXPECT_EQ(mark, 2);
    EXPECT_EQ(rs.field("nome").text(), "O'Brien");
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.setBookmark(mark);
    EXPECT_EQ(rs.field("id").text(), "2");
    // at(2, 1) is the third row (id 1) in the second column (Nome). Its row index counts from 0,
    // whereas bookmarks count from 1.
    EXPECT_EQ(rs.at(2, 1).text(), "JOÃO DA SILVA");  // any row without moving
    EXPECT_EQ(rs.bookmark(), mark);
    // On this three-row set, 0 and 4 fall outside bookmarks 1 to 3. A rejected bookmark leaves the
    // position unchanged, as the next check shows.
    EXPECT_EQ(errorOf([&] { rs.setBookmark(0); }), errors::BadBookmark);
    EXPECT_EQ(errorOf([&] { rs.setBookmark(4); }), errors::BadBookmark);
    EXPECT_EQ(rs.bookmark(), mark);
    rs.moveFirst();
    // Stepping back from the first row lands on BOF without raising, and eof stays false.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
}

TEST_P(OnEngine, OpenStateRulesAndSnapshot) {
    Recordset rs;
    // On a closed record set even close() raises ObjectClosed.
    EXPECT_EQ(errorOf([&] { rs.eof(); }), errors::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs.close(); }), errors::ObjectClosed);
    rs.open(table, cn);
    EXPECT_EQ(errorOf([&] { rs.open(table, cn); }), errors::ObjectOpen);
    // The rows are a snapshot: a later change is not seen until the record set is opened again.
    cn.execute(QStringLiteral("DELETE FROM %1 WHERE id = 3").arg(table));
    EXPECT_EQ(rs.recordCount(), 3);
    rs.close();
    rs.open(QStringLiteral("SELECT Nome FROM %1").arg(table), cn);
    // Reopening sees the delete, so 2 rows remain. source() returns the SQL exactly as it was
    // given.
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fieldCount(), 1);
    EXPECT_EQ(rs.source(), QStringLiteral("SELECT Nome FROM %1").arg(table));
    rs.close();
    // A command that returns no rows runs and leaves the record set closed.
    rs.open(QStringLiteral("UPDATE %1 SET obs = 'x'").arg(table), cn);
    EXPECT_EQ(rs.state(), State::Closed);
    // Closing cn means the table would outlive the test unless cn is reopened at the end, since
    // TearDown drops it only on an open connection.
    cn.close();
    // Opening on a closed connection raises ObjectClosed and leaves the record set closed.
    EXPECT_EQ(errorOf([&] { rs.open(table, cn); }), errors::ObjectClosed);
    EXPECT_EQ(rs.state(), State::Closed);
    cn.open();  // the same connection string again
}

TEST_P(OnEngine, EngineFailuresCarryTheTableNumbers) {
    Recordset rs;
    struct Case {
        QString sql;
        qint32 number;
    };
    // A misspelled keyword gives CommandError. A missing table gives NoSuchTable, both inside a
    // SELECT and as a bare name. A missing column gives NoSuchColumn.
    const Case cases[] = {
        {QStringLiteral("SELEC * FROM %1").arg(table), errors::CommandError},
        {QStringLiteral("SELECT * FROM %1_nao_existe").arg(table), errors::NoSuchTable},
        {QStringLiteral("%1_nao_existe").arg(table), errors::NoSuchTable},
        {QStringLiteral("SELECT coluna_nao_existe FROM %1").arg(table), errors::NoSuchColumn},
    };
    for (const Case& c : cases) {
        try {
            rs.open(c.sql, cn);
            ADD_FAILURE() << "opened " << c.sql.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number)
                << c.sql.toStdString() << ": " << e.description().toStdString();
            EXPECT_FALSE(e.description().isEmpty());
        }
        // A failed open leaves the record set closed, so the same object can try the next case
        // without close().
        EXPECT_EQ(rs.state(), State::Closed);
    }
    EXPECT_EQ(errorOf([&] {
                  // Inserting a null id breaks the NOT NULL rule and maps to ConstraintViolated.
                  cn.execute(QStringLiteral("INSERT INTO %1 (id) VALUES (NULL)").arg(table));
              }),
              errors::ConstraintViolated);
}

TEST_P(OnEngine, TableLockedByAnotherConnectionIsTheLockNumberUntilReleased) {
    Connection holder;
    holder.open(engine.holderString);
    // The lock is held on a second connection opened with the holder string, so cn meets it as
    // another session would.
    testing_support::holdTableLock(holder, engine, table);
    Recordset rs;
    try {
        rs.open(table, cn);
        FAIL() << "opened a locked table";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errors::Locked) << e.description().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_EQ(rs.state(), State::Closed);
    testing_support::releaseTableLock(holder);
    // Once the lock is released, the same record set object opens the table and sees all three
    // rows.
    rs.open(table, cn);
    EXPECT_EQ(rs.recordCount(), 3);
}

TEST_P(OnEngine, ConnectionStateRules) {
    EXPECT_EQ(cn.state(), State::Open);
    // Reopening an open connection, or changing its connection string, raises ObjectOpen.
    EXPECT_EQ(errorOf([&] { cn.open(); }), errors::ObjectOpen);
    EXPECT_EQ(errorOf([&] { cn.setConnectionString(engine.connectionString); }),
              errors::ObjectOpen);
    // A second connection to the same database lives beside the first.
    Connection other;
    other.open(engine.connectionString);
    Recordset rs;
    rs.open(table, other);
    EXPECT_EQ(rs.recordCount(), 3);
    // The record set was opened on other, which is closed here while the record set stays open.
    other.close();
    EXPECT_EQ(other.state(), State::Closed);
    EXPECT_EQ(errorOf([&] { other.close(); }), errors::ObjectClosed);
    EXPECT_EQ(errorOf([&] { other.execute("SELECT 1"); }), errors::ObjectClosed);
    EXPECT_EQ(rs.recordCount(), 3);  // the rows stay with the record set
}

// A timestamp reads as the same text on every engine: date, blank, time, the fraction of a second
// as kept (trailing zeros dropped), and for a value with a time zone the instant in UTC with +00,
// whatever zone the session uses.
TEST_P(OnEngine, TimestampsReadAsTheSameText) {
    const QString t = testing_support::uniqueTableName("ts");
    cn.execute(QStringLiteral("CREATE TABLE %1 (n INTEGER, local_ts TIMESTAMP, "
                              "zoned_ts TIMESTAMP WITH TIME ZONE, dia DATE)")
                   .arg(t));
    // SQLite is left as it is. The other engines get a session zone away from UTC, so the zoned
    // values show that their text does not follow the session's zone.
    if (GetParam() != DbEngine::SQLite) cn.execute("SET TIME ZONE 'America/Sao_Paulo'");
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(t);
    const QDate day(2024, 3, 5);
    // Row 1 worked through: 14:30:15.123 at -3 h is 17:30:15.123 UTC, which reads back as
    // "2024-03-05 17:30:15.123+00".
    cn.execute(insert, {1, QDateTime(day, QTime(14, 30, 15, 123)),
                        QDateTime(day, QTime(14, 30, 15, 123), QTimeZone(-3 * 3600)), day});
    cn.execute(insert, {2, QStringLiteral("2024-03-05 14:30:15.123456"),
                        QStringLiteral("2024-03-05 17:30:15.5+00"), QStringLiteral("2024-12-31")});
    // Row 3 has whole seconds and so shows no fraction. Its null day reads as the word "null"
    // through the isNull check.
    cn.execute(insert, {3, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
                        QDateTime(QDate(2025, 1, 1), QTime(1, 0), QTimeZone::utc()), QVariant()});
    Recordset rs;
    rs.open(QStringLiteral("SELECT local_ts, zoned_ts, dia FROM %1 ORDER BY n").arg(t), cn);
    QStringList texts;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < 3; ++c)
            texts << (rs.field(c).isNull() ? QStringLiteral("null") : rs.field(c).text());
    cn.execute(QStringLiteral("DROP TABLE %1").arg(t));
    EXPECT_EQ(texts,
              (QStringList{"2024-03-05 14:30:15.123", "2024-03-05 17:30:15.123+00", "2024-03-05",
                           "2024-03-05 14:30:15.123456", "2024-03-05 17:30:15.5+00", "2024-12-31",
                           "2024-12-31 23:59:59", "2025-01-01 01:00:00+00", "null"}));
}

// A command of several statements is refused alike on every engine, before any of it runs; a
// semicolon that ends the one statement, or stands in a text or a comment, is not another.
TEST_P(OnEngine, SeveralStatementsInOneCommandAreRefused) {
    // The three shapes are: two statements; two statements with a closing semicolon; and a
    // placeholder before a second statement.
    const QString several[] = {
        QStringLiteral("DELETE FROM %1; DROP TABLE %1").arg(table),
        QStringLiteral("SELECT 1; SELECT 2;"),
        QStringLiteral("SELECT id FROM %1 WHERE Nome = ?; DELETE FROM %1").arg(table),
    };
    for (const QString& sql : several) {
        try {
            // Only the third command has a placeholder, so only it gets a bound value.
            if (sql.contains(QChar('?')))
                cn.execute(sql, {QStringLiteral("Ana")});
            else
                cn.execute(sql);
            ADD_FAILURE() << "ran " << sql.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), errors::CommandError) << sql.toStdString();
            EXPECT_EQ(e.description(), QStringLiteral("Há texto após o fim do comando SQL."));
        }
    }
    Recordset rs;
    // The semicolons inside the literal ';', the line comment and the block comment do not count,
    // nor does the final one followed by blanks. obs IS NOT NULL excludes O'Brien, leaving 2 of
    // the 3 rows.
    rs.open(QStringLiteral("SELECT Nome FROM %1 WHERE Nome <> ';' AND obs IS NOT NULL -- a; b\n"
                           "/* c; d */ ORDER BY id;  ")
                .arg(table),
            cn);
    EXPECT_EQ(rs.recordCount(), 2);  // nothing was deleted
    rs.close();
    // The ? inside the literal ';?' is text, so only the ? after id = binds, taking the value 2.
    rs.open(QStringLiteral("SELECT ';?' AS a, \"obs\" FROM %1 WHERE id = ?").arg(table), cn,
            CursorType::Static, LockType::ReadOnly, {2});
    EXPECT_EQ(rs.field("a").text(), ";?");
}

// Another thread stops the command running on the connection; the connection serves the next
// one.
TEST_P(OnEngine, CancelFromAnotherThreadStopsTheRunningCommand) {
    // On SQLite, a recursive count to two billion keeps the command busy. Elsewhere pg_sleep(20)
    // does.
    const QString slow = GetParam() == DbEngine::SQLite
                             ? QStringLiteral(
                                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                   "WHERE x < 2000000000) SELECT count(*) FROM c")
                             : QStringLiteral("SELECT pg_sleep(20)");
    std::thread canceller([&] {
        // The 300 ms wait lets execute start on this thread before cancel arrives from the other
        // thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cn.cancel();
    });
    QElapsedTimer timer;
    timer.start();
    // A cancelled command reports CommandTimeout and must end well under 5 s, far below the 20 s
    // sleep.
    EXPECT_EQ(errorOf([&] { cn.execute(slow); }), errors::CommandTimeout);
    EXPECT_LT(timer.elapsed(), 5000);
    canceller.join();
    Recordset rs;
    // The same connection must serve the next command after the cancel.
    rs.open(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table), cn);
    EXPECT_EQ(rs.field("n").text(), "3");
}

// A second session opened like the first, on another thread, reaches the same database with the
// same settings; a closed connection lends nothing.
TEST_P(OnEngine, OpenLikeOpensASecondSessionOnAnotherThread) {
    // The worker writes count and the test reads it only after join, which orders the write before
    // the read.
    QString count;
    std::thread worker([&] {
        Connection second;
        // openLike opens a new session on the worker's own thread with cn's connection string, as
        // the final check confirms.
        second.openLike(cn);
        Recordset rs;
        rs.open(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table), second);
        count = rs.field("n").text();
    });
    worker.join();
    EXPECT_EQ(count, "3");
    Connection closed;
    Connection third;
    // A connection that was never opened has nothing to lend, so openLike raises ObjectClosed.
    EXPECT_EQ(errorOf([&] { third.openLike(closed); }), errors::ObjectClosed);
    third.openLike(cn);
    EXPECT_EQ(errorOf([&] { third.openLike(cn); }), errors::ObjectOpen);
    EXPECT_EQ(third.connectionString(), cn.connectionString());
}

// The engine's settings hold for every command even where consecutive commands may reach
// different server sessions (a pooler in transaction mode): each goes with its command. What
// cannot run in a pipeline runs alone.
TEST_P(OnEngine, PostgresSettingsHoldForEveryCommand) {
    // ODBC also skips here, since only the native PostgreSQL engine is checked.
    if (GetParam() != DbEngine::PostgreSQL) GTEST_SKIP() << "PostgreSQL's own settings";
    // Five rounds check that the settings hold for each of several consecutive commands, not only
    // the first.
    for (int i = 0; i < 5; ++i) {
        Recordset rs;
        rs.open(
            "SELECT current_setting('lock_timeout') AS l, current_setting('DateStyle') AS d, "
            "now()::date::text = to_char(now(), 'YYYY-MM-DD') AS iso",
            cn);
        EXPECT_EQ(rs.field("l").text(), "150ms");
        EXPECT_EQ(rs.field("d").text(), "ISO, MDY");
        // The two date renderings agree only while DateStyle is ISO, and a boolean reads as
        // "true".
        EXPECT_EQ(rs.field("iso").text(), "true");
    }
    // VACUUM runs on its own outside a transaction. Inside BEGIN the server refuses it, which
    // reports CommandError.
    EXPECT_NO_THROW(cn.execute(QStringLiteral("VACUUM %1").arg(table)));
    cn.execute("BEGIN");
    EXPECT_EQ(errorOf([&] { cn.execute(QStringLiteral("VACUUM %1").arg(table)); }),
              errors::CommandError);
    // ROLLBACK ends the failed transaction so TearDown's DROP can run.
    cn.execute("ROLLBACK");
}

std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
    // The engine's name becomes the test-name suffix in place of an index.
    return testing_support::engineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, OnEngine,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL, DbEngine::Odbc),
                         engineName);

}  // namespace
