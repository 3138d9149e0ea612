// A busy day on one company server (build in Release): N simulated workstations, each a thread
// with its own connection, run a clerk's mix for a bounded time: the sign-in's user lookup, then
// searches by name (in bursts, as a clerk typing on), by document and by phone, and the first
// pages of the list while typing, at human pace.
// The SQL is the product's own (the sign-in's lookup, the selector's queries over the party
// table), so the mix grows with the product: a new kind of operation is one more row of
// kOperationKinds.
//
// The same mix runs, side by side, through the product's engine and through libpq alone, each
// direct to the server and through a PgBouncer, the four taking turns in R rounds (default 3)
// that share the S seconds (default 60) of each; per contender and kind of operation it prints the
// operations done, the failed ones, the wrong answers and the p50, p95 and p99 latency. Goal: 0
// failed and 0 wrong, and each kind's p99 through the engine at most 1.2 times libpq's on the same
// path. Exits 1 when a goal is missed.
//
// With --failover the engine's workstations reach a primary and its standby through a host list
// (scripts/pg-pair.sh); a third of the way in the primary is stopped and the standby promoted.
// The workstations keep the default Connect Timeout (15 s), within which a command after the loss
// waits for the promoted standby.
// It prints how many operations failed, how long until every workstation had worked again, and
// whether any answer was wrong.
//
// With --settings-cost it times instead, on one connection, what carrying the engine's settings
// with every command costs, the engine's way (set_config(..., true) in the command's pipeline)
// against BEGIN; SET LOCAL ...; COMMIT around it and against the command alone.
//
//   bench_load --server HOST:PORT [--pooler HOST:PORT] --database NAME --user NAME
//              [--workstations N] [--seconds S] [--rounds R] [--parties N] [--only engine|libpq]
//   bench_load --server HOST:PORT [--pooler HOST:PORT] --database NAME --user NAME
//              --settings-cost ROUNDS
//   bench_load --failover PAIR_FOLDER --database NAME --user NAME [--workstations N] [--seconds S]
//
// The password comes from PGPASSWORD. The database is the demo company of qv-demodb with
// --parties parties (default 1,000,000); bench/load/run.sh lays everything out.

#include "demodb/DemoData.h"
#include "launcher/signin/frmLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "selector/control/InstantQuery.h"
#include "selector/control/SearchQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ---- The clerk's mix ----

struct Operation {
    QString sql;  // with ? placeholders
    QVariantList parameters;
    // Whether the answer is right: the rows' values of checkColumn, and the codes (cf_codigo).
    QString checkColumn;
    std::function<bool(const QStringList& checks, const QStringList& codes)> right;
    // Runs at once after the operation before it (another statement of the same keystroke), not
    // a keystroke later.
    bool sameKeystroke = false;
};

struct OperationKind {
    const char* name;
    int weight;  // of the mix after the sign-in; 0: only at the start
    // One clerk's action: one operation, or a burst of them typed on.
    std::function<std::vector<Operation>(std::mt19937_64& rng, int parties)> make;
};

int pickParty(std::mt19937_64& rng, int parties) {
    return int(std::uniform_int_distribution<int>(0, parties - 1)(rng));
}

bool enabled(const QVariantList& party) {
    return party[10].toString() == QLatin1String("N");
}

QString code(const QVariantList& party) {
    return party[0].toString();
}

Operation partySearch(const QString& mode, const QString& key, const char* column,
                      std::function<bool(const QStringList&, const QStringList&)> right) {
    const brelux::PartyQuery q = brelux::searchQuery(mode, key, QStringLiteral("clifor"), {});
    return {q.bound, q.parameters, QLatin1String(column), std::move(right)};
}

const std::vector<OperationKind> kOperationKinds = {
    {"sign-in", 0,
     [](std::mt19937_64& rng, int) {
         static const std::vector<demodb::User> users = demodb::users();
         const demodb::User& user = users[std::size_t(rng() % users.size())];
         return std::vector<Operation>{
             {qv::frmLogin::userLookupSql(),
              {user.login, qv::frmLogin::candidatePattern(user.login)},
              QStringLiteral("login_id"),
              [login = user.login](const QStringList& logins, const QStringList&) {
                  return logins.contains(login);
              }}};
     }},
    // A name typed on: the search runs again as the key grows.
    {"name", 50,
     [](std::mt19937_64& rng, int parties) {
         const QVariantList party = demodb::party(pickParty(rng, parties));
         const QString name = party[2].toString();
         std::vector<Operation> burst;
         for (int length : {12, 15, 18, 21}) {
             const QString key = name.left(length).trimmed();
             if (!burst.empty() && key.size() < length) break;
             burst.push_back(partySearch(brelux::kModeName, key, "cf_nome",
                                         [key, want = enabled(party) ? code(party) : QString()](
                                             const QStringList& names, const QStringList& codes) {
                                             for (const QString& n : names)
                                                 if (!n.contains(key)) return false;
                                             return want.isEmpty() || codes.contains(want);
                                         }));
         }
         return burst;
     }},
    {"document", 25,
     [](std::mt19937_64& rng, int parties) {
         const QVariantList party = demodb::party(pickParty(rng, parties));
         const QString want = enabled(party) ? code(party) : QString();
         return std::vector<Operation>{
             partySearch(brelux::kModeDocument, party[4].toString(), "cf_docto",
                         [want](const QStringList&, const QStringList& codes) {
                             return want.isEmpty() ? codes.isEmpty() : codes == QStringList{want};
                         })};
     }},
    // The list while typing: each keystroke of the name's first letters, in small letters as a
    // clerk types them, runs the first page's statements one after the other; none may bring more
    // than a page.
    {"typing", 25,
     [](std::mt19937_64& rng, int parties) {
         const QString name = demodb::party(pickParty(rng, parties))[2].toString().toLower();
         const brelux::MeaningTarget target{
             QStringLiteral("clifor"), {}, brelux::SqlDialect::PostgreSQL, false};
         std::vector<Operation> keystrokes;
         for (int length = 1; length <= std::min<int>(8, int(name.size())); ++length) {
             bool first = true;
             for (const brelux::PartyQuery& q : brelux::instantPage(name.left(length), target)) {
                 keystrokes.push_back({q.bound, q.parameters, QStringLiteral("cf_nome"),
                                       [](const QStringList& names, const QStringList&) {
                                           return names.size() <= brelux::kInstantPageSize;
                                       },
                                       !first});
                 first = false;
             }
         }
         return keystrokes;
     }},
    {"phone", 25,
     [](std::mt19937_64& rng, int parties) {
         QVariantList party;
         do party = demodb::party(pickParty(rng, parties));
         while (!party[5].isValid());
         const QString phone = party[5].toString();
         return std::vector<Operation>{
             partySearch(brelux::kModePhone, phone, "cf_fone",
                         [phone, want = enabled(party) ? code(party) : QString()](
                             const QStringList& phones, const QStringList& codes) {
                             for (const QString& p : phones)
                                 if (p != phone) return false;
                             return want.isEmpty() || codes.contains(want);
                         })};
     }},
};

// Human pace: a pause between actions, a shorter one between the searches of a burst.
constexpr std::chrono::milliseconds kThinkMin{1000}, kThinkMax{3000}, kKeystrokes{150};

// ---- The contenders ----

struct Answer {
    QStringList checks;
    QStringList codes;
};

class Client {
public:
    virtual ~Client() = default;
    // Throws std::runtime_error on a failure.
    virtual Answer run(const Operation& op) = 0;
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Through the product: a record set over the connection, every value read as text.
class EngineClient final : public Client {
public:
    explicit EngineClient(const QString& connectionString) {
        try {
            cn_.open(connectionString);
        } catch (const platform::db::Error& e) {
            throw Failure(e.what());
        }
    }
    Answer run(const Operation& op) override {
        Answer a;
        try {
            platform::db::Recordset rs;
            rs.open(op.sql, cn_, platform::db::CursorType::Static, platform::db::LockType::ReadOnly,
                    op.parameters);
            if (rs.state() != platform::db::State::Open) return a;
            const int columns = rs.fieldCount();
            int check = -1, codes = -1;
            for (int c = 0; c < columns; ++c) {
                if (rs.fieldName(c) == op.checkColumn) check = c;
                if (rs.fieldName(c) == QLatin1String("cf_codigo")) codes = c;
            }
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < columns; ++c) {
                    const platform::db::Field f = rs.field(c);
                    if (f.isNull()) continue;
                    if (c == check) a.checks << f.text();
                    if (c == codes) a.codes << f.text();
                    touched_ += f.bytes().size();
                }
        } catch (const platform::db::Error& e) {
            throw Failure(e.what());
        }
        return a;
    }

private:
    platform::db::Connection cn_;
    qint64 touched_ = 0;
};

// libpq alone: the same SQL with $n placeholders and the same values as text, one round trip.
class LibpqClient final : public Client {
public:
    explicit LibpqClient(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) throw Failure(PQerrorMessage(conn_));
    }
    ~LibpqClient() override { PQfinish(conn_); }
    Answer run(const Operation& op) override {
        QString sql;
        int n = 0;
        for (QChar c : op.sql) {
            if (c == QLatin1Char('?'))
                sql += QStringLiteral("$%1").arg(++n);
            else
                sql += c;
        }
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        for (const QVariant& v : op.parameters) texts.push_back(v.toString().toUtf8());
        for (const QByteArray& t : texts) values.push_back(t.constData());
        PGresult* r = PQexecParams(conn_, sql.toUtf8().constData(), int(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const std::string what = PQresultErrorMessage(r);
            PQclear(r);
            throw Failure(what);
        }
        Answer a;
        const int check = PQfnumber(r, op.checkColumn.toUtf8().constData());
        const int codes = PQfnumber(r, "cf_codigo");
        const int columns = PQnfields(r);
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(r, row, c)) continue;
                const QString text =
                    QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c));
                if (c == check) a.checks << text;
                if (c == codes) a.codes << text;
            }
        PQclear(r);
        return a;
    }

private:
    PGconn* conn_;
};

// ---- The run ----

struct Tally {
    std::vector<double> ms;  // of the operations that succeeded
    long failed = 0;
    long wrong = 0;
};

struct Shared {
    std::mutex mutex;
    std::map<std::string, Tally> byKind;
    // Failover: when each workstation last failed and first worked after the failure.
    std::vector<Clock::time_point> recovered;
    std::atomic<bool> failing{false};
    Clock::time_point failedAt;   // the stop asked for
    Clock::time_point stoppedAt;  // the primary gone
    Clock::time_point promotedAt;
    // Failed operations that had started before the primary was gone (in flight), before the
    // standby took writes, and after.
    long inFlight = 0, beforePromoted = 0, afterPromoted = 0;
    // What the failures after the promotion said, and how often.
    std::map<std::string, long> afterPromotedWhy;
    Clock::time_point lastFailure;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

void workstation(int index, const std::function<std::unique_ptr<Client>()>& connect, int parties,
                 Clock::time_point end, Shared& shared) {
    std::mt19937_64 rng(0xC1E2Cull + std::uint64_t(index) * 7919);
    std::map<std::string, Tally> mine;
    std::unique_ptr<Client> client;
    try {
        client = connect();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "workstation %d cannot connect: %s\n", index, e.what());
        const std::lock_guard lock(shared.mutex);
        ++shared.byKind["connect"].failed;
        return;
    }
    int total = 0;
    for (const OperationKind& k : kOperationKinds) total += k.weight;
    // Workstations start spread over the first pause, not all at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % kThinkMax.count()));
    bool first = true;
    while (Clock::now() < end) {
        const OperationKind* kind = &kOperationKinds.front();
        if (!first) {
            int pick = int(rng() % std::uint64_t(total));
            for (const OperationKind& k : kOperationKinds) {
                if (pick < k.weight) {
                    kind = &k;
                    break;
                }
                pick -= k.weight;
            }
        }
        first = false;
        const std::vector<Operation> burst = kind->make(rng, parties);
        qsizetype keystrokeRows = 0;  // what the keystroke's statements brought so far
        for (std::size_t i = 0; i < burst.size() && Clock::now() < end; ++i) {
            if (!burst[i].sameKeystroke) {
                keystrokeRows = 0;
                if (i > 0) std::this_thread::sleep_for(kKeystrokes);
            } else if (keystrokeRows >= brelux::kInstantPageSize) {
                continue;  // the list is full: the control asks no more
            }
            Tally& t = mine[kind->name];
            const auto start = Clock::now();
            try {
                const Answer a = client->run(burst[i]);
                keystrokeRows += a.codes.size();
                t.ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (!burst[i].right(a.checks, a.codes)) ++t.wrong;
                if (shared.failing && shared.recovered[std::size_t(index)] < shared.failedAt) {
                    const std::lock_guard lock(shared.mutex);
                    shared.recovered[std::size_t(index)] = Clock::now();
                }
            } catch (const Failure& e) {
                ++t.failed;
                if (!shared.failing) {
                    std::fprintf(stderr, "%s: %s\n  %s\n", kind->name, e.what(),
                                 qPrintable(burst[i].sql.left(400)));
                } else {
                    const std::lock_guard lock(shared.mutex);
                    if (shared.stoppedAt == Clock::time_point() || start < shared.stoppedAt)
                        ++shared.inFlight;
                    else if (shared.promotedAt == Clock::time_point() || start < shared.promotedAt)
                        ++shared.beforePromoted;
                    else {
                        ++shared.afterPromoted;
                        ++shared.afterPromotedWhy[std::string(e.what()).substr(0, 160)];
                    }
                    shared.lastFailure = std::max(shared.lastFailure, Clock::now());
                }
            }
        }
        const auto think =
            std::uniform_int_distribution<long>(kThinkMin.count(), kThinkMax.count())(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(think));
    }
    const std::lock_guard lock(shared.mutex);
    for (auto& [name, t] : mine) {
        Tally& all = shared.byKind[name];
        all.ms.insert(all.ms.end(), t.ms.begin(), t.ms.end());
        all.failed += t.failed;
        all.wrong += t.wrong;
    }
}

void print(const std::string& title, const std::map<std::string, Tally>& byKind, int workstations,
           int seconds) {
    std::printf("\n%s (%d workstations, %d s)\n", title.c_str(), workstations, seconds);
    std::printf("  %-10s %8s %7s %6s %9s %9s %9s\n", "kind", "done", "failed", "wrong", "p50 ms",
                "p95 ms", "p99 ms");
    for (const auto& [name, t] : byKind)
        std::printf("  %-10s %8zu %7ld %6ld %9.2f %9.2f %9.2f\n", name.c_str(), t.ms.size(),
                    t.failed, t.wrong, percentile(t.ms, 0.50), percentile(t.ms, 0.95),
                    percentile(t.ms, 0.99));
    std::fflush(stdout);
}

// One run of the workstations for `seconds`; `meanwhile` runs on this thread as they work.
std::map<std::string, Tally> runContender(const std::function<std::unique_ptr<Client>()>& connect,
                                          int workstations, int seconds, int parties,
                                          const std::function<void(Shared&)>& meanwhile = {}) {
    Shared shared;
    shared.recovered.assign(std::size_t(workstations), Clock::time_point());
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < workstations; ++i)
        threads.emplace_back(workstation, i, std::cref(connect), parties, end, std::ref(shared));
    if (meanwhile) meanwhile(shared);
    for (std::thread& t : threads) t.join();
    if (meanwhile) {
        Clock::time_point last = shared.failedAt;
        int never = 0;
        for (const Clock::time_point& t : shared.recovered) {
            if (t < shared.failedAt)
                ++never;
            else
                last = std::max(last, t);
        }
        const auto after = [&](Clock::time_point t) {
            return std::chrono::duration<double>(t - shared.failedAt).count();
        };
        std::printf(
            "failed operations: %ld started before the primary was gone (in flight), %ld started "
            "before the standby took writes, %ld started after\n",
            shared.inFlight, shared.beforePromoted, shared.afterPromoted);
        for (const auto& [why, count] : shared.afterPromotedWhy)
            std::printf("  %ld after: %s\n", count, why.c_str());
        std::printf(
            "the last failure ended %.2f s after the primary stopped; every workstation "
            "had worked again %.2f s after it (each at its own pace)\n",
            shared.lastFailure == Clock::time_point() ? 0.0 : after(shared.lastFailure),
            after(last));
        if (never) std::printf("workstations that never worked again: %d\n", never);
    }
    return std::move(shared.byKind);
}

void merge(std::map<std::string, Tally>& into, const std::map<std::string, Tally>& from) {
    for (const auto& [name, t] : from) {
        Tally& all = into[name];
        all.ms.insert(all.ms.end(), t.ms.begin(), t.ms.end());
        all.failed += t.failed;
        all.wrong += t.wrong;
    }
}

// ---- What the engine's settings cost each command ----

// One command on a libpq connection in pipeline mode: `before` and `after` (no values) around the
// command, one Sync. Returns false on any failure.
bool pipelined(PGconn* conn, const std::vector<std::string>& before, const std::string& sql,
               const std::vector<const char*>& values, const std::vector<std::string>& after) {
    for (const std::string& s : before)
        if (!PQsendQueryParams(conn, s.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            return false;
    if (!PQsendQueryParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                           nullptr, 0))
        return false;
    for (const std::string& s : after)
        if (!PQsendQueryParams(conn, s.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            return false;
    if (!PQpipelineSync(conn)) return false;
    bool ok = true;
    for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r) continue;
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        if (status == PGRES_PIPELINE_SYNC) break;
        if (status == PGRES_FATAL_ERROR || status == PGRES_PIPELINE_ABORTED) ok = false;
    }
    return ok;
}

// The sign-in's lookup on one connection, a few thousand times each way: alone (the settings in
// the start-up packet, which a pooler in transaction mode does not carry over), after
// set_config(..., true) in the same pipeline (the engine's way), and between BEGIN, SET LOCAL
// ... and COMMIT in one pipeline.
void settingsCost(const std::string& conninfo, const char* path, int rounds) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK || !PQenterPipelineMode(conn)) {
        std::fprintf(stderr, "%s: %s", path, PQerrorMessage(conn));
        PQfinish(conn);
        return;
    }
    const std::string sql =
        "select * from  usuario_system  where login_id = $1 or "
        "upper(login_id) like $2 escape '!'";
    const std::vector<const char*> values{"ana", "ANA"};
    const std::vector<std::string> setConfig{
        "SELECT set_config('lock_timeout', '5000', true), set_config('DateStyle', 'ISO, MDY', "
        "true), set_config('IntervalStyle', 'postgres', true), set_config('extra_float_digits', "
        "'1', true)"};
    const std::vector<std::string> setLocal{
        "BEGIN", "SET LOCAL lock_timeout = 5000", "SET LOCAL DateStyle = 'ISO, MDY'",
        "SET LOCAL IntervalStyle = postgres", "SET LOCAL extra_float_digits = 1"};
    struct Way {
        const char* name;
        std::vector<std::string> before, after;
        std::vector<double> us;
    } ways[] = {{"command alone", {}, {}, {}},
                {"set_config in its pipeline", setConfig, {}, {}},
                {"BEGIN; SET LOCAL ...; COMMIT", setLocal, {"COMMIT"}, {}}};
    for (int i = 0; i < rounds; ++i)
        for (Way& w : ways) {  // taking turns
            const auto start = Clock::now();
            if (!pipelined(conn, w.before, sql, values, w.after)) {
                std::fprintf(stderr, "%s: %s failed\n", path, w.name);
                PQfinish(conn);
                return;
            }
            w.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    PQfinish(conn);
    std::printf("\nThe engine's settings with each command, %s (%d rounds)\n", path, rounds);
    std::printf("  %-30s %9s %9s\n", "way", "p50 us", "p99 us");
    for (const Way& w : ways)
        std::printf("  %-30s %9.1f %9.1f\n", w.name, percentile(w.us, 0.5), percentile(w.us, 0.99));
    std::fflush(stdout);
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: bench_load --server HOST:PORT [--pooler HOST:PORT] --database NAME "
                 "--user NAME [--workstations N] [--seconds S] [--rounds R] [--parties N] "
                 "[--only engine|libpq]\n"
                 "       bench_load --failover PAIR_FOLDER --database NAME --user NAME "
                 "[--workstations N] [--seconds S] [--parties N]\n");
    std::exit(2);
}

bool pair(const QString& command, const QString& folder) {
    QProcess p;
    p.start(QStringLiteral(QV_PG_PAIR_SCRIPT), {command, folder});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString server, pooler, database, user, only, failover;
    int workstations = 200, seconds = 60, parties = 1000000, settingsRounds = 0, rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) usage();
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (option == "--server")
            server = value;
        else if (option == "--pooler")
            pooler = value;
        else if (option == "--database")
            database = value;
        else if (option == "--user")
            user = value;
        else if (option == "--only")
            only = value;
        else if (option == "--failover")
            failover = value;
        else if (option == "--workstations")
            workstations = std::max(1, value.toInt());
        else if (option == "--seconds")
            seconds = std::max(1, value.toInt());
        else if (option == "--parties")
            parties = std::max(1, value.toInt());
        else if (option == "--rounds")
            rounds = std::max(1, value.toInt());
        else if (option == "--settings-cost")
            settingsRounds = std::max(1, value.toInt());
        else
            usage();
    }
    if (database.isEmpty() || user.isEmpty() || (server.isEmpty() && failover.isEmpty())) usage();
    const QString password = qEnvironmentVariable("PGPASSWORD");

    const auto engineString = [&](const QString& hosts, const QString& ports) {
        QString s = QStringLiteral(
                        "Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;"
                        "Command Timeout=30")
                        .arg(hosts, ports, database, user);
        if (!password.isEmpty()) s += QStringLiteral(";Password={%1}").arg(password);
        return s;
    };
    const auto libpqString = [&](const QString& hostPort) {
        const QStringList hp = hostPort.split(QLatin1Char(':'));
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 connect_timeout=5")
            .arg(hp.value(0), hp.value(1), database, user)
            .toStdString();
    };

    if (!failover.isEmpty()) {
        QFile portsFile(failover + QStringLiteral("/ports"));
        if (!portsFile.open(QIODevice::ReadOnly)) usage();
        const QStringList ports = QString::fromLatin1(portsFile.readAll()).trimmed().split(' ');
        const QString text = engineString(QStringLiteral("127.0.0.1,127.0.0.1"), ports.join(','));
        const auto tallies = runContender(
            [&] { return std::make_unique<EngineClient>(text); }, workstations, seconds, parties,
            [&](Shared& shared) {
                std::this_thread::sleep_for(std::chrono::seconds(seconds / 3));
                shared.failedAt = Clock::now();
                shared.failing = true;
                const bool stopped = pair(QStringLiteral("stop-primary"), failover);
                {
                    const std::lock_guard lock(shared.mutex);
                    shared.stoppedAt = Clock::now();
                }
                const bool promoted = pair(QStringLiteral("promote"), failover);
                {
                    const std::lock_guard lock(shared.mutex);
                    shared.promotedAt = Clock::now();
                }
                std::printf("primary stopped%s, standby promoted%s in %.2f s\n",
                            stopped ? "" : " (FAILED)", promoted ? "" : " (FAILED)",
                            std::chrono::duration<double>(Clock::now() - shared.failedAt).count());
            });
        print("Failover: the engine through a host list; primary stopped and standby promoted",
              tallies, workstations, seconds);
        long wrong = 0, failed = 0;
        for (const auto& [name, t] : tallies) {
            wrong += t.wrong;
            failed += t.failed;
        }
        std::printf("failed operations: %ld; wrong answers: %ld\n", failed, wrong);
        return wrong == 0 ? 0 : 1;
    }

    if (settingsRounds) {
        settingsCost(libpqString(server), "direct", settingsRounds);
        if (!pooler.isEmpty())
            settingsCost(libpqString(pooler), "through PgBouncer", settingsRounds);
        return 0;
    }

    // The contenders take turns in short rounds, so that what else the machine does falls on
    // them alike.
    struct Contender {
        std::string title;
        std::function<std::unique_ptr<Client>()> connect;
        std::map<std::string, Tally> tallies;
    };
    std::vector<Contender> results;
    const auto add = [&](const QString& hostPort, const char* path) {
        const QStringList hp = hostPort.split(QLatin1Char(':'));
        if (only.isEmpty() || only == QLatin1String("libpq")) {
            const std::string conninfo = libpqString(hostPort);
            results.push_back({std::string("libpq, ") + path,
                               [conninfo] { return std::make_unique<LibpqClient>(conninfo); },
                               {}});
        }
        if (only.isEmpty() || only == QLatin1String("engine")) {
            const QString text = engineString(hp.value(0), hp.value(1));
            results.push_back({std::string("engine, ") + path,
                               [text] { return std::make_unique<EngineClient>(text); },
                               {}});
        }
    };
    add(server, "direct");
    if (!pooler.isEmpty()) add(pooler, "through PgBouncer");
    const int roundSeconds = std::max(1, seconds / rounds);
    for (int r = 0; r < rounds; ++r)
        for (Contender& c : results)
            merge(c.tallies, runContender(c.connect, workstations, roundSeconds, parties));
    for (const Contender& c : results)
        print(c.title, c.tallies, workstations, roundSeconds * rounds);

    bool met = true;
    std::printf("\n");
    for (const Contender& c : results)
        for (const auto& [name, t] : c.tallies)
            if (t.failed || t.wrong) {
                std::printf("%s, %s: %ld failed, %ld wrong\n", c.title.c_str(), name.c_str(),
                            t.failed, t.wrong);
                met = false;
            }
    for (std::size_t i = 0; i + 1 < results.size(); i += 2) {
        if (results[i].title.rfind("libpq", 0) != 0) continue;
        for (const auto& [name, t] : results[i + 1].tallies) {
            const auto base = results[i].tallies.find(name);
            if (base == results[i].tallies.end()) continue;
            const double ratio = percentile(t.ms, 0.99) / percentile(base->second.ms, 0.99);
            std::printf("%s, %s: p99 %.2f times libpq's (goal at most 1.2)\n",
                        results[i + 1].title.c_str(), name.c_str(), ratio);
            if (ratio > 1.2) met = false;
        }
    }
    std::printf("%s\n", met ? "Goals met." : "Goals missed.");
    return met ? 0 : 1;
}
