// A bound text reaches the engine whole, with its length: a NUL inside it cuts nothing. An engine
// whose texts cannot hold a NUL refuses the command with a clear description, and nothing runs.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "tests/support/DbEngines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbEngine;

namespace {

// Runs once per engine (SQLite, PostgreSQL, ODBC). Each run gets a fresh, uniquely named table
// holding rows 1 'a' and 2 'ab'.
class BoundText : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override {
        REQUIRE_ENGINE(setup, GetParam(), dir.path(), 5000);
        cn.open(setup.connectionString);
        table = testing_support::uniqueTableName("bound");
        cn.execute(QStringLiteral("CREATE TABLE %1 (id INTEGER, v VARCHAR(40))").arg(table));
        cn.execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'a'), (2, 'ab')").arg(table));
    }
    void TearDown() override {
        // The table is dropped only while the connection is open, so a SetUp that failed before
        // opening leaves nothing to drop.
        if (cn.state() == State::Open) cn.execute(QStringLiteral("DROP TABLE %1").arg(table));
    }

    // Returns the ids of the rows that match where, with values bound to its ? marks in order. The
    // ids come back as text sorted by id, so results compare as lists.
    QStringList ids(const QString& where, const QVariantList& values) {
        Recordset rs;
        rs.open(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY id").arg(table, where), cn,
                CursorType::Static, LockType::ReadOnly, values);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text();
        return out;
    }

    QTemporaryDir dir;
    Connection cn;
    QString table;
};

TEST_P(BoundText, ANulInsideCutsNothing) {
    // Three characters: a, NUL, b. Cut at the NUL, the text would be just "a" and would match row
    // 1.
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // Only SQLite stores the NUL. Every other engine, ODBC included, takes the refusal branch
    // below.
    if (GetParam() == DbEngine::SQLite) {
        // Before the insert, no row should match. Row 1's 'a' would match if the bound text were
        // cut at the NUL.
        EXPECT_EQ(ids("v = ?", {withNul}), QStringList());
        cn.execute(QStringLiteral("INSERT INTO %1 VALUES (3, ?)").arg(table), {withNul});
        EXPECT_EQ(ids("v = ?", {withNul}), QStringList{"3"});
        // The stored value is 3 bytes long, so the NUL was kept rather than dropped.
        EXPECT_EQ(ids("length(CAST(v AS BLOB)) = 3", {}), QStringList{"3"});
        Recordset rs;
        rs.open(QStringLiteral("SELECT v FROM %1 WHERE id = 3").arg(table), cn);
        EXPECT_EQ(rs.field(0).text(), withNul);
        return;
    }
    // PostgreSQL holds no NUL in a text: the command fails, whatever else it would have done.
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { ids("v = ?", {withNul}); },
             [&] {
                 // Row 2 matches on id alone, yet the whole command must still fail because of the
                 // NUL in the other value.
                 ids("id = ? OR v = ?", {2, withNul});
             },
             [&] {
                 cn.execute(QStringLiteral("INSERT INTO %1 VALUES (3, ?)").arg(table), {withNul});
             },
         }) {
        try {
            run();
            ADD_FAILURE() << "the command ran";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), errors::CannotConvert);
            EXPECT_TRUE(e.description().contains("nulo")) << e.description().toStdString();
        }
    }
    // Only rows 1 and 2 exist, so the refused INSERT of row 3 did not run.
    EXPECT_EQ(ids("id > ?", {0}), (QStringList{"1", "2"}));
    // The connection goes on.
    EXPECT_EQ(ids("v = ?", {QStringLiteral("ab")}), QStringList{"2"});
}

// Names each instance after its engine, so a failure shows which engine it ran on.
std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
    return testing_support::engineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, BoundText,
                         ::testing::Values(DbEngine::SQLite, DbEngine::PostgreSQL, DbEngine::Odbc),
                         engineName);

}  // namespace
