// The list of parties while the clerk types (the selector's instantSearch), on a large company
// (build in Release), SQLite or PostgreSQL:
//
// 1. each keystroke of "jose silva", from the key event to the list painted, against the same
//    first-page query (the one the control ran, as its statement hook saw it) run by the SQLite C
//    API or libpq on a connection already open, reading every column of every row (goal: at most
//    1.3 times, keystroke by keystroke). The key is typed slowly here, each key once the list of
//    the one before has been painted, so that every keystroke has its list;
// 2. the same key typed at 100 ms a character, as a clerk types: the longest stall of the window's
//    event loop meanwhile, read from a 1 ms timer that records how late it fires (goal: at most
//    16 ms), and, for each keystroke, the key event to the list painted when its list came before
//    the next key (a search overtaken by the next key is cancelled, and its list never painted).
//
//   bench_instant [--engine sqlite|pg] [--parties N] [--db FILE] [--schema NAME] [--rounds R]
//                 [--key TEXT]
//
// SQLite: without --db the demo builder makes a company of N parties (default 1,000,000) in a
// temporary folder; with --db a missing file is built there and kept. PostgreSQL: the test server
// of scripts/pg-throwaway.sh (QV_TEST_PG_* variables); the parties live in a schema of their own
// (default qv_bench_instant), built when it does not hold N parties and kept between runs. Both
// with the search indexes the demo builder makes. The figures are medians of R rounds (default
// 7). Runs on any Qt platform; offscreen when none is set. Exits 1 when a goal is missed.

#include "BenchSupport.h"
#include "SqliteRun.h"
#include "platform/db/Connection.h"
#include "selector/control/InstantSearch.h"
#include "selector/control/ZiredBrelux_p.h"
#include "selector/shared/SharedState.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using bench::median;

constexpr int kTypingIntervalMs = 100;
constexpr int kStallTimerMs = 1;

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(2);
}

// The same statement on the engine's own client library, on a connection already open.
class Baseline {
public:
    virtual ~Baseline() = default;
    virtual bench::BaselineRun run(const brelux::PartyQuery& query) = 0;
};

class SqliteBaseline final : public Baseline {
public:
    explicit SqliteBaseline(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die("sqlite3_open_v2");
    }
    ~SqliteBaseline() override { sqlite3_close(db_); }

    bench::BaselineRun run(const brelux::PartyQuery& query) override {
        bench::BaselineRun r;
        QElapsedTimer timer;
        timer.start();
        bench::runOnSqlite(db_, query, r);
        r.ms = timer.nsecsElapsed() / 1e6;
        return r;
    }

private:
    sqlite3* db_ = nullptr;
};

// The ? placeholders as PostgreSQL's $n, outside quoted text ('...', and E'...' with its
// backslash escapes).
QByteArray numbered(const QString& sql) {
    QString out;
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            const bool escapes =
                i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'));
            out += c;
            for (++i; i < sql.size(); ++i) {
                out += sql[i];
                if (escapes && sql[i] == QLatin1Char('\\') && i + 1 < sql.size()) {
                    out += sql[++i];
                } else if (sql[i] == QLatin1Char('\'')) {
                    if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char('\'')) {
                        out += sql[++i];
                    } else {
                        break;
                    }
                }
            }
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

class PgBaseline final : public Baseline {
public:
    explicit PgBaseline(const QByteArray& conninfo) : pg_(PQconnectdb(conninfo.constData())) {
        if (PQstatus(pg_) != CONNECTION_OK) die(std::string("libpq: ") + PQerrorMessage(pg_));
    }
    ~PgBaseline() override { PQfinish(pg_); }

    std::string first(const std::string& sql) {
        PGresult* r = PQexec(pg_, sql.c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
            die(sql + ": " + PQerrorMessage(pg_));
        std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return value;
    }

    bench::BaselineRun run(const brelux::PartyQuery& query) override {
        bench::BaselineRun r;
        QElapsedTimer timer;
        timer.start();
        const QByteArray sql = numbered(query.bound);
        std::vector<QByteArray> storage;
        std::vector<const char*> values;
        for (const QVariant& v : query.parameters) storage.push_back(v.toString().toUtf8());
        for (const QByteArray& s : storage) values.push_back(s.constData());
        if (!PQsendQueryParams(pg_, sql.constData(), int(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(pg_))
            die(std::string("libpq: ") + PQerrorMessage(pg_));
        while (PGresult* res = PQgetResult(pg_)) {
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_SINGLE_TUPLE) {
                for (int c = 0; c < PQnfields(res); ++c) {
                    const int bytes = PQgetlength(res, 0, c);
                    if (bytes)
                        r.check += static_cast<unsigned char>(PQgetvalue(res, 0, c)[bytes - 1]);
                }
                ++r.rows;
            } else if (status != PGRES_TUPLES_OK) {
                die(std::string("libpq: ") + PQresultErrorMessage(res));
            }
            PQclear(res);
        }
        r.ms = timer.nsecsElapsed() / 1e6;
        return r;
    }

private:
    PGconn* pg_;
};

// Runs the event loop until the condition holds or `ms` have passed (QTest's waits sleep 10 ms at a
// time between rounds of events, which would show in every figure here); whether it held.
bool runUntil(const std::function<bool()>& condition, int ms) {
    if (condition()) return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
    return condition();
}

void runFor(int ms) {
    runUntil([] { return false; }, ms);
}

// A host window with a selector typing searches while the key is typed, and the watches: the
// statement each search ran, the list's paints, the event loop's stalls.
class Typist : public QObject {
public:
    Typist(std::shared_ptr<platform::db::Connection> connection, const QString& table)
        : control_(new brelux::ZiredBrelux(&window_)) {
        control_->setTabela(table);
        control_->setConexao(std::move(connection));
        control_->setInstantSearch(true);
        brelux::ZiredBreluxPrivate::get(control_)->instantHook_ =
            [this](const brelux::PartyQuery& query, quint64 sequence) {
                const std::lock_guard lock(mutex_);
                if (sequence != lastSequence_) lastQueries_.clear();
                lastSequence_ = sequence;
                lastQueries_.push_back(query);
                return query;
            };
        key_ = control_->findChild<QLineEdit*>(QStringLiteral("tdbChave"));
        window_.show();
        QApplication::setActiveWindow(&window_);
        key_->setFocus();
        qApp->installEventFilter(this);
        clock_.start();
        connect(&stallTimer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (stallWatch_ && lastTick_ > 0)
                longestStall_ = std::max(longestStall_, (now - lastTick_) / 1e6 - kStallTimerMs);
            lastTick_ = now;
        });
        stallTimer_.setTimerType(Qt::PreciseTimer);
        stallTimer_.start(kStallTimerMs);
    }

    // The text typed slowly, each key after the list of the one before has been painted: per
    // keystroke, the time to its list painted (-1 when none painted within 30 s), and the
    // statement its search ran.
    std::vector<double> slowly(const QString& text,
                               std::vector<std::vector<brelux::PartyQuery>>& queries) {
        close();
        key_->clear();
        runFor(200);
        std::vector<double> times;
        queries.clear();
        for (const QChar c : text) {
            press(c);
            const int index = keys_ - 1;
            times.push_back(
                runUntil([&] { return painted_.count(index) > 0; }, 30000) ? painted_[index] : -1);
            const std::lock_guard lock(mutex_);
            queries.push_back(lastQueries_);
        }
        return times;
    }

    // The key typed at 100 ms a character: per keystroke, the time to its list painted (-1 when
    // overtaken), and the longest stall of the event loop meanwhile.
    std::vector<double> typing(const QString& text, double& longestStall) {
        close();
        key_->clear();
        runFor(200);
        painted_.clear();
        const int first = keys_;
        int next = 0;
        longestStall_ = 0;
        lastTick_ = 0;
        stallWatch_ = true;
        QTimer typist;
        typist.setTimerType(Qt::PreciseTimer);
        connect(&typist, &QTimer::timeout, this, [&] {
            if (next < text.size()) press(text[next++]);
        });
        press(text[next++]);
        typist.start(kTypingIntervalMs);
        runUntil([&] { return next == text.size(); }, 60000);
        runUntil([&] { return painted_.count(keys_ - 1) > 0; }, 30000);
        runFor(200);
        stallWatch_ = false;
        longestStall = longestStall_;
        std::vector<double> times;
        for (int k = first; k < keys_; ++k) times.push_back(painted_.count(k) ? painted_[k] : -1);
        return times;
    }

    // The longest stall of the event loop over `ms` with nothing to do: what the machine adds.
    double idle(int ms) {
        longestStall_ = 0;
        lastTick_ = 0;
        stallWatch_ = true;
        runFor(ms);
        stallWatch_ = false;
        return longestStall_;
    }

    void close() {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(key_, &escape);
    }

protected:
    // The list's paints: one inside the control's handling of the answer (the list was showing
    // and is painted at once), or the first after it (the list has just been shown).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
            if (view && view->viewport() == watched &&
                view->objectName() == QLatin1String("instantEntries")) {
                listPainted_ = true;
                if (answered_ >= 0) {
                    const int index = std::exchange(answered_, -1);
                    // Queued: runs once the paint has been done.
                    QMetaObject::invokeMethod(
                        this, [this, index] { painted_[index] = sinceKey(); },
                        Qt::QueuedConnection);
                }
            }
        }
        return false;
    }

private:
    double sinceKey() const { return (clock_.nsecsElapsed() - sent_) / 1e6; }

    void press(QChar c) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        listPainted_ = false;
        answered_ = -1;
        sent_ = clock_.nsecsElapsed();
        QApplication::sendEvent(key_, &event);
        ++keys_;
        auto* search = brelux::ZiredBreluxPrivate::get(control_)->instant_;
        if (search && !connected_) {
            connected_ = true;
            // After the control's own handler of the answer.
            connect(search, &brelux::InstantSearch::answered, this, [this] {
                if (listPainted_)
                    painted_[keys_ - 1] = sinceKey();
                else
                    answered_ = keys_ - 1;
            });
        }
    }

    QWidget window_;
    brelux::ZiredBrelux* control_;
    QLineEdit* key_ = nullptr;
    QElapsedTimer clock_;
    QTimer stallTimer_;
    bool stallWatch_ = false;
    qint64 lastTick_ = 0;
    double longestStall_ = 0;
    qint64 sent_ = 0;
    int keys_ = 0;
    bool listPainted_ = false;  // since the last key
    int answered_ = -1;         // the key whose answer waits for its paint
    bool connected_ = false;
    std::map<int, double> painted_;
    std::mutex mutex_;
    quint64 lastSequence_ = 0;
    std::vector<brelux::PartyQuery> lastQueries_;  // the statements of the last search
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::quietOffscreenWarnings();
    // The offscreen platform cannot raise the list's window; it says so each time.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("does not support raise")))
                previous(type, context, text);
        });
    std::string engine = "sqlite";
    long parties = 1000000;
    int rounds = 7;
    std::string file;
    QString schema = QStringLiteral("qv_bench_instant");
    QString kKey = QStringLiteral("jose silva");
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--engine" && valued)
            engine = argv[++i];
        else if (option == "--parties" && valued)
            parties = std::atol(argv[++i]);
        else if (option == "--rounds" && valued)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (option == "--db" && valued)
            file = argv[++i];
        else if (option == "--schema" && valued)
            schema = QString::fromLocal8Bit(argv[++i]);
        else if (option == "--key" && valued)
            kKey = QString::fromLocal8Bit(argv[++i]);
        else
            die("usage: bench_instant [--engine sqlite|pg] [--parties N] [--db FILE] [--schema "
                "NAME] [--rounds R] [--key TEXT]");
    }

    auto connection = std::make_shared<platform::db::Connection>();
    std::unique_ptr<Baseline> baseline;
    std::filesystem::path folder;
    if (engine == "sqlite") {
        if (file.empty()) {
            char pattern[] = "/tmp/qv-bench-instant-XXXXXX";
            if (!mkdtemp(pattern)) die("mkdtemp");
            folder = pattern;
            file = (folder / "empresa.db").string();
        }
        if (!std::filesystem::exists(file)) {
            std::printf("Building %ld parties...\n", parties);
            std::fflush(stdout);
            const std::string command = std::string("'") + QV_DEMODB_PROGRAM + "' --sqlite '" +
                                        file + "' --parties " + std::to_string(parties) +
                                        " >/dev/null";
            if (std::system(command.c_str()) != 0) die("the demo builder failed");
        }
        connection->open(QStringLiteral("Provider=SQLite;Data Source=") +
                         QString::fromStdString(file));
        baseline = std::make_unique<SqliteBaseline>(file);
    } else if (engine == "pg") {
        const bench::TestServer server = bench::testServer(schema);
        auto pg = std::make_unique<PgBaseline>(server.conninfo());
        const auto count = [&] {
            return pg->first("select to_regclass('clifor') is null") == "t"
                       ? -1L
                       : std::atol(pg->first("select count(*) from clifor").c_str());
        };
        if (count() != parties) {
            std::printf("Building %ld parties in schema %s...\n", parties, qPrintable(schema));
            std::fflush(stdout);
            const std::string builder = server.demoBuilder(QV_DEMODB_PROGRAM, parties, schema);
            if (std::system(builder.c_str()) != 0) die("the demo builder failed");
        }
        parties = count();
        pg->first("analyze clifor");
        connection->open(server.connectionString());
        baseline = std::move(pg);
    } else {
        die("--engine sqlite or pg");
    }

    platform::ScriptedUiService ui(QStringLiteral("bench_instant"));
    brelux::setUi(&ui);
    Typist typist(connection, QStringLiteral("clifor"));

    // 1. Keystroke by keystroke, against the same query.
    const int keys = int(kKey.size());
    std::vector<std::vector<double>> systemMs(static_cast<std::size_t>(keys)),
        baselineMs(static_cast<std::size_t>(keys));
    std::vector<long long> rows(static_cast<std::size_t>(keys));
    for (int round = 0; round < rounds + 1; ++round) {  // the first round warms up
        std::vector<std::vector<brelux::PartyQuery>> queries;
        const std::vector<double> times = typist.slowly(kKey, queries);
        for (int k = 0; k < keys; ++k) {
            const double ms = times[std::size_t(k)];
            if (ms < 0 || !ui.boxes().empty())
                die("no list painted for \"" + kKey.left(k + 1).toStdString() + "\"" +
                    (ui.boxes().empty() ? "" : ": " + ui.boxes()[0].text.toStdString()));
            bench::BaselineRun base;
            for (const brelux::PartyQuery& query : queries[std::size_t(k)]) {
                const bench::BaselineRun one = baseline->run(query);
                base.ms += one.ms;
                base.rows += one.rows;
                base.check += one.check;
            }
            rows[std::size_t(k)] = qint64(queries[std::size_t(k)].size());
            if (round > 0) {
                systemMs[std::size_t(k)].push_back(ms);
                baselineMs[std::size_t(k)].push_back(base.ms);
            }
        }
    }

    // 2. Typed at 100 ms a character, and the event loop alone as long.
    std::vector<double> stalls, idleStalls;
    std::vector<std::vector<double>> typedMs(static_cast<std::size_t>(keys));
    for (int round = 0; round < rounds; ++round) {
        double stall = 0;
        const std::vector<double> times = typist.typing(kKey, stall);
        stalls.push_back(stall);
        idleStalls.push_back(typist.idle(kTypingIntervalMs * int(kKey.size()) + 400));
        for (int k = 0; k < keys && k < int(times.size()); ++k)
            if (times[std::size_t(k)] >= 0)
                typedMs[std::size_t(k)].push_back(times[std::size_t(k)]);
    }
    typist.close();
    brelux::setUi(nullptr);

    std::printf("search while typing \"%s\" over %ld parties, %s (median of %d):\n",
                qPrintable(kKey), parties, engine == "sqlite" ? "SQLite" : "PostgreSQL", rounds);
    std::printf(
        "  key          statements  key to list painted  same statements, %-5s  "
        "overhead  ratio   typed at 100 ms\n",
        engine == "sqlite" ? "C API" : "libpq");
    double worstRatio = 0;
    for (int k = 0; k < keys; ++k) {
        const double system = median(systemMs[std::size_t(k)]);
        const double base = median(baselineMs[std::size_t(k)]);
        const double ratio = system / base;
        worstRatio = std::max(worstRatio, ratio);
        const auto& typed = typedMs[std::size_t(k)];
        char typedText[64];
        if (typed.empty())
            std::snprintf(typedText, sizeof typedText, "overtaken");
        else
            std::snprintf(typedText, sizeof typedText, "%8.2f ms (%zu of %d)", median(typed),
                          typed.size(), rounds);
        std::printf("  %-14s %8lld  %16.2f ms  %19.2f ms  %5.2f ms  %5.2fx  %s\n",
                    qPrintable(QLatin1Char('"') + kKey.left(k + 1) + QLatin1Char('"')),
                    rows[std::size_t(k)], system, base, system - base, ratio, typedText);
    }
    std::sort(stalls.begin(), stalls.end());
    std::sort(idleStalls.begin(), idleStalls.end());
    std::printf("  worst ratio: %.2fx (goal: at most 1.3x)\n", worstRatio);
    std::printf(
        "  longest stall of the event loop while typing: %.2f ms (median of the rounds' "
        "longest), %.2f ms at worst (goal: at most 16 ms)\n",
        median(stalls), stalls.back());
    std::printf("  the event loop with nothing to do as long: %.2f ms (median), %.2f ms at worst\n",
                median(idleStalls), idleStalls.back());
    if (!folder.empty()) std::filesystem::remove_all(folder);
    const bool met = worstRatio <= 1.3 && median(stalls) <= 16;
    std::printf("%s\n", met ? "Goals met." : "GOAL MISSED.");
    return met ? 0 : 1;
}
