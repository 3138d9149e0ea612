// The party selector on a large company (SQLite, build in Release):
//
// 1. the search in name mode with a key that about 1 % of the parties match, from Enter in the key
//    box to the results window's rows painted, against the SQLite C API running the same SELECT
//    (the key bound alike) and reading every column of every row (goal: at most 1.3 times);
// 2. the results window opening over 100,000 matches against its opening over 100, each from the
//    call that shows it to the grid's rows painted (goal: at most 2 times);
// 3. misses of the modes' own queries answered by the search by meaning ("jose silva" by name,
//    "11987654321" by phone), from Enter to the outcome shown, against the C API running the same
//    two SELECTs (the mode's, which finds nothing, then the search by meaning) and reading every
//    row; once on the database with the search indexes and once on a copy without them (goal: at
//    most 1.3 times, with the indexes). The two record sets' opening alone is timed in the same
//    rounds, to show how the search's time divides between the database layer and the window.
//
//   bench_selector [--parties N] [--db FILE] [--rounds R]
//
// Without --db the demo builder makes a company of N parties (default 1,000,000) in a temporary
// folder; the copy without the search indexes is made beside the database and removed at the end.
// The figures are medians of R rounds (default 15), the contenders taking turns. Runs on any Qt
// platform; offscreen when none is set. Exits 1 when a goal is missed.

#include "BenchSupport.h"
#include "SqliteRun.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "selector/shared/SharedState_p.h"
#include "selector/windows/FrmBusca.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bench::median;

const QStringList kCampos{"cf_docto",  "cf_nome",   "cf_codigo", "cf_ender",
                          "cf_bairro", "cf_cidade", "cf_uf",     "cf_apelido"};

// The baseline: the same SELECTs with the same bound values, one after the other, every column of
// every row read as text, on a connection already open (as the host's is); the rows of the last.
bench::BaselineRun cApi(sqlite3* db, const std::vector<brelux::PartyQuery>& queries) {
    bench::BaselineRun r;
    QElapsedTimer timer;
    timer.start();
    for (const brelux::PartyQuery& query : queries) {
        r.rows = 0;
        bench::runOnSqlite(db, query, r);
    }
    r.ms = timer.nsecsElapsed() / 1e6;
    return r;
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message);
        std::exit(2);
    }
}

// A copy of the database without the search by meaning's indexes.
std::string copyWithoutSearchIndexes(const std::string& file) {
    const std::string plain = file + ".plain";
    std::filesystem::copy_file(file, plain, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    if (sqlite3_open(plain.c_str(), &db) != SQLITE_OK) std::exit(2);
    for (const char* sql :
         {"DROP TRIGGER clifor_search_insert", "DROP TRIGGER clifor_search_delete",
          "DROP TRIGGER clifor_search_update", "DROP TABLE clifor_search",
          "DROP TABLE clifor_search_id", "DROP INDEX clifor_docto_folded",
          "DROP INDEX clifor_fone_tail"})
        exec(db, sql);
    sqlite3_close(db);
    return plain;
}

// The search by meaning's cases on the database file, against the C API.
std::vector<bench::SearchRound> measureMeaning(const std::string& file, int rounds,
                                               platform::ScriptedUiService& ui,
                                               bench::GridPaintWatch& watch) {
    auto connection = std::make_shared<platform::db::Connection>();
    connection->open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromStdString(file));
    bench::Selector selector(connection);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::exit(2);
    std::vector<bench::SearchRound> figures;
    for (const bench::MeaningCase& c : bench::meaningCases()) {
        const std::vector<brelux::PartyQuery> queries = {selector.query(c.mode, c.key),
                                                         selector.meaningQuery(c.mode, c.key)};
        figures.push_back(bench::medianOfRounds(rounds, [&] {
            const double ms = selector.milliseconds(watch, c.mode, c.key);
            const bench::BaselineRun base = cApi(db, queries);
            const double aloneMs = bench::recordSetsAlone(*connection, queries);
            if (ms < 0 || selector.found() != base.rows || !ui.boxes().empty()) {
                std::fprintf(stderr, "%s: the search did not show the %lld parties\n", c.label,
                             base.rows);
                std::exit(2);
            }
            return bench::SearchRound{ms, base.ms, aloneMs, base.rows};
        }));
    }
    sqlite3_close(db);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The results window remembers its size in the user's settings store: one of the run's own.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    bench::quietOffscreenWarnings();
    long parties = 1000000;
    int rounds = 15;
    std::string file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--parties")
            parties = std::atol(argv[i + 1]);
        else if (option == "--db")
            file = argv[i + 1];
        else if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }

    std::filesystem::path folder;
    if (file.empty()) {
        QByteArray pattern =
            QFile::encodeName(QDir::tempPath() + QStringLiteral("/qv-bench-selector-XXXXXX"));
        if (!mkdtemp(pattern.data())) return 2;
        folder = pattern.toStdString();
        file = (folder / "empresa.db").string();
        const std::string command = std::string("'") + QV_DEMODB_PROGRAM + "' --sqlite '" + file +
                                    "' --parties " + std::to_string(parties) + " >/dev/null";
        std::printf("Building %ld parties...\n", parties);
        std::fflush(stdout);
        if (std::system(command.c_str()) != 0) return 2;
    }

    platform::ScriptedUiService ui(QStringLiteral("bench_selector"));
    brelux::setUi(&ui);
    auto connection = std::make_shared<platform::db::Connection>();
    platform::db::Connection& cn = *connection;
    cn.open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromStdString(file));
    bench::GridPaintWatch watch;

    // The search, in a host window, against the C API.
    auto search = std::make_unique<bench::Selector>(connection);
    const brelux::PartyQuery query = search->query(brelux::kModeName, bench::kChave);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 2;
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(db, "select count(*) from clifor", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        parties = long(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
    std::vector<double> searchMs, cApiMs;
    long long matches = 0;
    for (int i = 0; i < rounds + 2; ++i) {
        const double ms = search->milliseconds(watch, brelux::kModeName, bench::kChave);
        const bench::BaselineRun base = cApi(db, {query});
        if (ms < 0 || search->found() != base.rows || !ui.boxes().empty()) {
            std::fprintf(stderr, "the search did not show the results window over %lld rows\n",
                         base.rows);
            return 2;
        }
        matches = base.rows;
        if (i >= 2) {  // two rounds warm up
            searchMs.push_back(ms);
            cApiMs.push_back(base.ms);
        }
    }
    sqlite3_close(db);

    // The results window over many matches and over few.
    platform::db::Recordset many, few;
    const QString first = QStringLiteral("select * from clifor order by cf_codigo limit ?");
    many.open(first, cn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
              {100000});
    few.open(first, cn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly, {100});
    std::vector<double> manyMs, fewMs;
    for (int i = 0; i < rounds + 2; ++i) {
        for (auto* rs : {&many, &few}) {
            rs->moveFirst();
            const double ms =
                watch.milliseconds([&] { brelux::showResults(*rs, kCampos, nullptr); });
            if (ms < 0 || brelux::shared().MarcadorEscolhido != 1) {
                std::fprintf(stderr, "the results window did not show\n");
                return 2;
            }
            if (i >= 2) (rs == &many ? manyMs : fewMs).push_back(ms);  // two rounds warm up
        }
    }
    many.close();
    few.close();
    search.reset();
    cn.close();

    // The search by meaning, with its indexes and on a copy without them.
    const std::vector<bench::SearchRound> indexed = measureMeaning(file, rounds, ui, watch);
    const std::string plainFile = copyWithoutSearchIndexes(file);
    const std::vector<bench::SearchRound> plain = measureMeaning(plainFile, rounds, ui, watch);
    std::filesystem::remove(plainFile);
    brelux::setUi(nullptr);
    if (!folder.empty()) std::filesystem::remove_all(folder);

    const double searchRatio = median(searchMs) / median(cApiMs);
    std::printf("search in name mode, %lld of %ld parties matching (median of %d):\n", matches,
                parties, rounds);
    std::printf("  Enter to results window painted  %8.2f ms\n", median(searchMs));
    std::printf("  SQLite C API, same SELECT         %8.2f ms\n", median(cApiMs));
    std::printf("  ratio: %.2fx (goal: at most 1.3x)\n", searchRatio);
    const double windowRatio = median(manyMs) / median(fewMs);
    std::printf("results window, call to rows painted (median of %d):\n", rounds);
    std::printf("  over 100,000 matches  %8.2f ms\n", median(manyMs));
    std::printf("  over 100 matches      %8.2f ms\n", median(fewMs));
    std::printf("  ratio: %.2fx (goal: at most 2x)\n", windowRatio);
    std::printf(
        "search by meaning after a miss, Enter to the outcome shown, against the C API "
        "running both SELECTs (median of %d):\n",
        rounds);
    std::printf("                               search indexes                  no search index\n");
    bool meaningMet = true;
    for (std::size_t i = 0; i < indexed.size(); ++i) {
        const double ratio = indexed[i].search / indexed[i].baseline;
        meaningMet = meaningMet && ratio <= 1.3;
        std::printf("  %-20s %6lld found  %8.2f / %8.2f ms = %.2fx   %8.2f / %8.2f ms = %.2fx\n",
                    bench::meaningCases()[i].label, indexed[i].rows, indexed[i].search,
                    indexed[i].baseline, ratio, plain[i].search, plain[i].baseline,
                    plain[i].search / plain[i].baseline);
        std::printf("  %-20s        the record sets alone %8.2f ms                %8.2f ms\n", "",
                    indexed[i].recordsets, plain[i].recordsets);
    }
    std::printf("  (goal: at most 1.3x with the indexes)\n");
    const bool met = searchRatio <= 1.3 && windowRatio <= 2.0 && meaningMet;
    std::printf("%s\n", met ? "Goals met." : "GOAL MISSED.");
    return met ? 0 : 1;
}
