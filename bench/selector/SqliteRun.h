#pragma once
// The SQLite baselines of the selector's benchmarks: a statement run through the C API on a
// connection already open, its values bound as text, every column of every row read as text.

#include "BenchSupport.h"
#include "selector/control/SearchQuery.h"

#include <QByteArray>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// Runs `query` on `db`, adding its rows and what it read to `r` (not its time). Exits with 2 when
// the statement does not prepare.
inline void runOnSqlite(sqlite3* db, const brelux::PartyQuery& query, BaselineRun& r) {
    const QByteArray sql = query.bound.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3_prepare_v2: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    std::vector<QByteArray> values;
    for (const QVariant& v : query.parameters) values.push_back(v.toString().toUtf8());
    for (std::size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), values[i].constData(), int(values[i].size()),
                          SQLITE_STATIC);
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(st, c);
            const int bytes = sqlite3_column_bytes(st, c);
            if (text && bytes) r.check += text[bytes - 1];
        }
        ++r.rows;
    }
    sqlite3_finalize(st);
}

}  // namespace bench
