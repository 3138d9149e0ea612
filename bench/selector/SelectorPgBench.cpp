// The party selector on a large company kept on a PostgreSQL server (build in Release):
//
// 1. the search in name mode with a key that about 1 % of the parties match, from Enter in the key
//    box to the results window's rows painted, against libpq running the same SELECT (the key
//    bound alike, the extended protocol) and stepping every row in single-row mode, reading every
//    column as text (goal: at most 1.3 times). The record set's open alone over the same SELECT is
//    timed in the same rounds, to show how the search's time divides between the database layer
//    and the window;
// 2. misses of the modes' own queries answered by the search by meaning ("jose silva" by name,
//    "11987654321" by phone), from Enter to the outcome shown, against libpq running the same two
//    SELECTs (the mode's, which finds nothing, then the search by meaning) (goal: at most 1.3
//    times);
// each once with the selector's indexes (the trigram indexes of the name and alias columns, and
// those of the search by meaning) and once without them, side by side.
//
//   bench_selector_pg [--parties N] [--rounds R] [--schema NAME] [--rebuild]
//
// Needs the test PostgreSQL server of scripts/pg-throwaway.sh (QV_TEST_PG_* variables). The
// parties live in a schema of their own (default qv_bench_selector), kept between runs: the demo
// builder fills it when it does not hold N parties (default 1,000,000), or with --rebuild. For the
// round without them the selector's indexes are dropped and then made again as they were. The
// figures are medians of R rounds (default 11), the contenders taking turns. Exits 1 when a goal
// is missed with the indexes.

#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "selector/shared/SharedState.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::median;

[[noreturn]] void die(const char* what, PGconn* pg = nullptr) {
    std::fprintf(stderr, "%s%s%s\n", what, pg ? ": " : "", pg ? PQerrorMessage(pg) : "");
    std::exit(2);
}

// A command of the bench's own on the baseline's connection; the first cell of its answer.
std::string command(PGconn* pg, const std::string& sql) {
    PGresult* r = PQexec(pg, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) die(sql.c_str(), pg);
    std::string first = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return first;
}

// The baseline: the same SELECTs with the same bound values, one after the other, on a connection
// already open (as the host's is), every column of every row read as text, one row at a time; the
// rows of the last.
bench::BaselineRun libpq(PGconn* pg, const std::vector<brelux::PartyQuery>& queries) {
    bench::BaselineRun r;
    QElapsedTimer timer;
    timer.start();
    for (const brelux::PartyQuery& query : queries) {
        const QByteArray sql = platform::db::detail::scanSql(query.bound, true).text.toUtf8();
        std::vector<QByteArray> values;
        for (const QVariant& v : query.parameters) values.push_back(v.toString().toUtf8());
        std::vector<const char*> pointers;
        for (const QByteArray& v : values) pointers.push_back(v.constData());
        if (!PQsendQueryParams(pg, sql.constData(), int(pointers.size()), nullptr, pointers.data(),
                               nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(pg))
            die("libpq search", pg);
        r.rows = 0;
        while (PGresult* res = PQgetResult(pg)) {
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_SINGLE_TUPLE) {
                const int columns = PQnfields(res);
                for (int c = 0; c < columns; ++c) {
                    const int bytes = PQgetlength(res, 0, c);
                    if (bytes)
                        r.check += static_cast<unsigned char>(PQgetvalue(res, 0, c)[bytes - 1]);
                }
                ++r.rows;
            } else if (status != PGRES_TUPLES_OK) {
                die("libpq search", pg);
            }
            PQclear(res);
        }
    }
    r.ms = timer.nsecsElapsed() / 1e6;
    return r;
}

// The plan of a query on the baseline's connection, indented.
std::string plan(PGconn* pg, const brelux::PartyQuery& query) {
    const QByteArray sql =
        "explain " + platform::db::detail::scanSql(query.bound, true).text.toUtf8();
    std::vector<QByteArray> values;
    for (const QVariant& v : query.parameters) values.push_back(v.toString().toUtf8());
    std::vector<const char*> pointers;
    for (const QByteArray& v : values) pointers.push_back(v.constData());
    PGresult* r = PQexecParams(pg, sql.constData(), int(pointers.size()), nullptr, pointers.data(),
                               nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) die("explain", pg);
    std::string text;
    for (int i = 0; i < PQntuples(r); ++i) text += std::string("    ") + PQgetvalue(r, i, 0) + "\n";
    PQclear(r);
    return text;
}

struct Figures : bench::SearchRound {
    std::string plan;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The results window remembers its size in the user's settings store: one of the run's own.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    bench::quietOffscreenWarnings();
    long parties = 1000000;
    int rounds = 11;
    QString schema = QStringLiteral("qv_bench_selector");
    bool rebuild = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--rebuild")
            rebuild = true;
        else if (option == "--parties" && valued)
            parties = std::atol(argv[++i]);
        else if (option == "--rounds" && valued)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (option == "--schema" && valued)
            schema = QString::fromLocal8Bit(argv[++i]);
        else
            die("usage: bench_selector_pg [--parties N] [--rounds R] [--schema NAME] [--rebuild]");
    }
    const bench::TestServer server = bench::testServer(schema);
    const QByteArray conninfo = server.conninfo();
    PGconn* pg = PQconnectdb(conninfo.constData());
    if (PQstatus(pg) != CONNECTION_OK) die("libpq connect", pg);

    const auto count = [&] {
        return command(pg, "select to_regclass('clifor') is null") == "t"
                   ? -1
                   : std::atol(command(pg, "select count(*) from clifor").c_str());
    };
    if (rebuild || count() != parties) {
        const std::string builder = server.demoBuilder(QV_DEMODB_PROGRAM, parties, schema);
        std::printf("Building %ld parties in schema %s...\n", parties, qPrintable(schema));
        std::fflush(stdout);
        QElapsedTimer build;
        build.start();
        if (std::system(builder.c_str()) != 0) die("the demo builder failed");
        std::printf("  built in %.1f s\n", build.nsecsElapsed() / 1e9);
    }
    parties = count();

    platform::ScriptedUiService ui(QStringLiteral("bench_selector_pg"));
    brelux::setUi(&ui);
    auto connection = std::make_shared<platform::db::Connection>();
    connection->open(server.connectionString());
    bench::GridPaintWatch watch;

    auto search = std::make_unique<bench::Selector>(connection);
    const brelux::PartyQuery query = search->query(brelux::kModeName, bench::kChave);
    if (query.parameters.size() != 1) die("the search holds one bound key");

    // 1. The name search; then each miss answered by meaning, against the two SELECTs.
    const auto measure = [&] {
        std::vector<Figures> all;
        std::vector<std::pair<QString, QString>> searches = {{brelux::kModeName, bench::kChave}};
        for (const bench::MeaningCase& c : bench::meaningCases())
            searches.emplace_back(c.mode, c.key);
        for (std::size_t s = 0; s < searches.size(); ++s) {
            const auto& [mode, key] = searches[s];
            std::vector<brelux::PartyQuery> queries = {search->query(mode, key)};
            if (s > 0) queries.push_back(search->meaningQuery(mode, key));
            Figures f;
            f.plan = plan(pg, queries.back());
            static_cast<bench::SearchRound&>(f) = bench::medianOfRounds(rounds, [&] {
                const double ms = search->milliseconds(watch, mode, key);
                const bench::BaselineRun base = libpq(pg, queries);
                const double aloneMs = bench::recordSetsAlone(*connection, queries);
                if (ms < 0 || search->found() != base.rows || !ui.boxes().empty()) {
                    std::fprintf(stderr, "the search for %s did not show its %lld parties%s%s\n",
                                 qPrintable(key), base.rows, ui.boxes().empty() ? "" : ": ",
                                 ui.boxes().empty() ? "" : qPrintable(ui.boxes()[0].text));
                    std::exit(2);
                }
                return bench::SearchRound{ms, base.ms, aloneMs, base.rows};
            });
            all.push_back(f);
        }
        return all;
    };

    const std::vector<Figures> indexed = measure();

    // Without the selector's indexes: dropped, measured, made again as they were.
    std::vector<std::string> definitions;
    {
        PGresult* r = PQexec(pg,
                             "select indexdef from pg_indexes where schemaname = "
                             "current_schema() and tablename = 'clifor' and (indexdef like "
                             "'%gin_trgm_ops%' or indexname in ('clifor_docto_folded', "
                             "'clifor_fone_tail'))");
        if (PQresultStatus(r) != PGRES_TUPLES_OK) die("the trigram indexes", pg);
        for (int i = 0; i < PQntuples(r); ++i) definitions.emplace_back(PQgetvalue(r, i, 0));
        PQclear(r);
    }
    if (definitions.size() != 6)
        die("clifor lacks the selector's indexes (rebuild with --rebuild)");
    std::vector<Figures> plain;
    double remadeSeconds = 0;
    {
        std::string names;
        for (const std::string& definition : definitions) {
            const std::string::size_type at = definition.find(" INDEX ") + 7;
            names +=
                (names.empty() ? "" : ", ") + definition.substr(at, definition.find(' ', at) - at);
        }
        command(pg, "drop index " + names);
        const auto remake = qScopeGuard([&] {
            QElapsedTimer timer;
            timer.start();
            for (const std::string& definition : definitions) command(pg, definition);
            remadeSeconds = timer.nsecsElapsed() / 1e9;
        });
        plain = measure();
    }

    search.reset();
    connection->close();
    PQfinish(pg);
    brelux::setUi(nullptr);

    std::printf("search in name mode on PostgreSQL, %lld of %ld parties matching (median of %d):\n",
                indexed[0].rows, parties, rounds);
    std::printf("                                        selector indexes  no selector index\n");
    std::printf("  Enter to results window painted      %10.2f ms      %10.2f ms\n",
                indexed[0].search, plain[0].search);
    std::printf("  libpq, same SELECT, every row        %10.2f ms      %10.2f ms\n",
                indexed[0].baseline, plain[0].baseline);
    std::printf("  the record set alone, same SELECT    %10.2f ms      %10.2f ms\n",
                indexed[0].recordsets, plain[0].recordsets);
    std::printf("  ratio (goal: at most 1.3x)           %10.2fx       %10.2fx\n",
                indexed[0].search / indexed[0].baseline, plain[0].search / plain[0].baseline);
    std::printf("plan with the indexes:\n%splan without:\n%s", indexed[0].plan.c_str(),
                plain[0].plan.c_str());
    std::printf(
        "search by meaning after a miss, Enter to the outcome shown, against libpq running "
        "both SELECTs (median of %d):\n",
        rounds);
    std::printf(
        "                               selector indexes                no selector index\n");
    bool met = indexed[0].search / indexed[0].baseline <= 1.3;
    for (std::size_t i = 1; i < indexed.size(); ++i) {
        const double ratio = indexed[i].search / indexed[i].baseline;
        met = met && ratio <= 1.3;
        std::printf("  %-20s %6lld found  %8.2f / %8.2f ms = %.2fx   %8.2f / %8.2f ms = %.2fx\n",
                    bench::meaningCases()[i - 1].label, indexed[i].rows, indexed[i].search,
                    indexed[i].baseline, ratio, plain[i].search, plain[i].baseline,
                    plain[i].search / plain[i].baseline);
        std::printf("  %-20s        the record sets alone %8.2f ms                %8.2f ms\n", "",
                    indexed[i].recordsets, plain[i].recordsets);
    }
    std::printf("  (goal: at most 1.3x with the indexes)\n");
    for (std::size_t i = 1; i < indexed.size(); ++i)
        std::printf("plan of the search by meaning for %s with the indexes:\n%splan without:\n%s",
                    bench::meaningCases()[i - 1].label, indexed[i].plan.c_str(),
                    plain[i].plan.c_str());
    std::printf("selector indexes made again in %.1f s\n", remadeSeconds);
    std::printf("%s\n", met ? "Goals met." : "GOAL MISSED.");
    return met ? 0 : 1;
}
