// Opening a record set over a large party table (SQLite) and walking it with MoveNext, against the
// SQLite C API stepping the same SELECT and reading every column, in one run.
//
//   bench_db [--rows N] [--db FILE] [--runs R]
//
// Without --db the demo builder makes a table of N parties (default 1,000,000) in a temporary
// folder. Each measurement runs in a fresh child process, so that its peak memory (the rise of the
// resident set's high-water mark over the start) is its own. Goals: the record set's time at most
// 1.5 times the C API's, its peak memory at most twice the bytes of the rows' text. Exits 1 when a
// goal is missed.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kSelect = "SELECT * FROM clifor";

struct Result {
    double seconds = 0;
    long long peakBytes = 0;  // rise of the high-water mark over the resident set at the start
    long long textBytes = 0;  // bytes of every cell's text
    long long rows = 0;
    unsigned long long check = 0;
};

long long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atoll(line.c_str() + n + 1);
    return 0;
}

void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";  // the high-water mark starts again from the current resident set
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Result cApi(const std::string& file) {
    Result r;
    resetPeak();
    const long long before = statusKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::exit(3);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr) != SQLITE_OK) std::exit(3);
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(st, c);
            const int bytes = sqlite3_column_bytes(st, c);
            r.textBytes += bytes;
            if (text && bytes) r.check += text[bytes - 1];
        }
        ++r.rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    r.seconds = secondsSince(start);
    r.peakBytes = (statusKb("VmHWM:") - before) * 1024;
    return r;
}

Result recordset(const std::string& file, bool asText) {
    int argc = 1;
    char name[] = "bench_db";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Result r;
    resetPeak();
    const long long before = statusKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    {
        platform::db::Connection cn;
        cn.open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromStdString(file));
        platform::db::Recordset rs;
        rs.open(QString::fromLatin1(kSelect), cn, platform::db::CursorType::Static,
                platform::db::LockType::ReadOnly);
        const int columns = rs.fieldCount();
        while (!rs.eof()) {
            for (int c = 0; c < columns; ++c) {
                const platform::db::Field f = rs.field(c);
                if (asText) {
                    if (!f.isNull()) {
                        const QString text = f.text();
                        r.textBytes += text.size();
                        if (!text.isEmpty()) r.check += text.back().unicode();
                    }
                } else {
                    const QByteArrayView bytes = f.bytes();
                    r.textBytes += bytes.size();
                    if (!bytes.isEmpty()) r.check += static_cast<unsigned char>(bytes.back());
                }
            }
            ++r.rows;
            rs.moveNext();
        }
        r.seconds = secondsSince(start);
        r.peakBytes = (statusKb("VmHWM:") - before) * 1024;
        rs.close();
        cn.close();
    }
    return r;
}

// Runs one measurement in a child process.
template <typename F>
Result inChild(F measure) {
    int pipefd[2];
    if (pipe(pipefd) != 0) std::exit(2);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        const Result r = measure();
        const ssize_t written = write(pipefd[1], &r, sizeof r);
        _exit(written == ssize_t(sizeof r) ? 0 : 1);
    }
    close(pipefd[1]);
    Result r;
    const ssize_t got = read(pipefd[0], &r, sizeof r);
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measurement failed\n");
        std::exit(2);
    }
    return r;
}

struct Best {
    Result best;
    void add(const Result& r) {
        if (best.rows == 0 || r.seconds < best.seconds) {
            const long long peak = std::max(best.peakBytes, r.peakBytes);
            best = r;
            best.peakBytes = peak;
        } else {
            best.peakBytes = std::max(best.peakBytes, r.peakBytes);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    long rows = 1000000;
    int runs = 3;
    std::string file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rows")
            rows = std::atol(argv[i + 1]);
        else if (option == "--db")
            file = argv[i + 1];
        else if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }

    std::filesystem::path folder;
    if (file.empty()) {
        QByteArray pattern =
            QFile::encodeName(QDir::tempPath() + QStringLiteral("/qv-bench-db-XXXXXX"));
        if (!mkdtemp(pattern.data())) return 2;
        folder = pattern.toStdString();
        file = (folder / "party.db").string();
        const std::string command = std::string("'") + QV_DEMODB_PROGRAM + "' --sqlite '" + file +
                                    "' --parties " + std::to_string(rows) + " >/dev/null";
        std::printf("Building %ld parties...\n", rows);
        std::fflush(stdout);
        if (std::system(command.c_str()) != 0) return 2;
    }

    inChild([&] { return cApi(file); });  // warms the page cache
    Best c, ours, text;
    for (int i = 0; i < runs; ++i) {
        c.add(inChild([&] { return cApi(file); }));
        ours.add(inChild([&] { return recordset(file, false); }));
        text.add(inChild([&] { return recordset(file, true); }));
    }
    if (!folder.empty()) std::filesystem::remove_all(folder);

    const Result& base = c.best;
    if (ours.best.rows != base.rows || ours.best.textBytes != base.textBytes ||
        ours.best.check != base.check) {
        std::fprintf(stderr, "the record set read other rows than the C API\n");
        return 2;
    }
    const double timeRatio = ours.best.seconds / base.seconds;
    const double memoryRatio = double(ours.best.peakBytes) / double(base.textBytes);
    std::printf("%lld rows, %.1f MB of text (best of %d runs)\n", base.rows, base.textBytes / 1e6,
                runs);
    std::printf("%-34s %9s %12s\n", "", "time (s)", "peak (MB)");
    std::printf("%-34s %9.3f %12.1f\n", "SQLite C API, step and read", base.seconds,
                base.peakBytes / 1e6);
    std::printf("%-34s %9.3f %12.1f\n", "Record set open + MoveNext walk", ours.best.seconds,
                ours.best.peakBytes / 1e6);
    std::printf("%-34s %9.3f %12.1f\n", "  the same, every field as QString", text.best.seconds,
                text.best.peakBytes / 1e6);
    std::printf("time: %.2f x the C API (goal at most 1.5)\n", timeRatio);
    std::printf("peak memory: %.2f x the rows' text (goal at most 2.0)\n", memoryRatio);
    const bool met = timeRatio <= 1.5 && memoryRatio <= 2.0;
    std::printf("%s\n", met ? "Goals met." : "GOAL MISSED.");
    return met ? 0 : 1;
}
