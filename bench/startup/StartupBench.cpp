// Start-up of the launcher up to its main window painted once (the end of the program is not
// timed), against a minimal Qt Widgets program that shows one empty window, each started as a
// fresh process, alternately, in the same run (offscreen platform). A third program shows the
// launcher's texts alone (its captions as labels, the group captions in bold, no pictures, no
// settings), to tell what the texts cost from what the launcher adds.
//
// Usage: bench_startup [rounds]       (default 30 rounds after 3 warm-up rounds)
// The program runs itself with the argument "baseline" or "texts" as the reference programs.
// The runtime folder (the instance lock) lies on a memory file system where there is one, as a
// desktop session's $XDG_RUNTIME_DIR does.

#include "launcher/modules/Modules.h"
#include "tests/support/ui/QuitWhenPainted.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

extern char** environ;

namespace {

int runBaseline(int argc, char** argv, bool texts) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(660, 600);
    if (texts) {
        auto* column = new QVBoxLayout(&window);
        QStringView group;
        for (const qv::MenuEntry& entry : qv::kMenu) {
            if (!entry.group.isEmpty() && entry.group != group) {
                group = entry.group;
                auto* header = new QLabel(group.toString(), &window);
                QFont bold = header->font();
                bold.setBold(true);
                header->setFont(bold);
                column->addWidget(header);
            }
            column->addWidget(new QLabel(entry.caption.toString(), &window));
        }
        column->addWidget(new QLabel(QStringLiteral("Versão: 1.0.1"), &window));
    }
    testing_support::quitWhenFirstPainted(window);
    window.show();
    return app.exec();
}

// Runs the program until it says "shown"; the wall time to that moment in milliseconds, or a
// negative number when it failed. The program's end is awaited but not timed.
double timedRun(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string said;
    char buffer[64];
    ssize_t n = 0;
    while (said.find("shown\n") == std::string::npos &&
           (n = read(out[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, size_t(n));
    const auto shown = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (said.find("shown\n") == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "baseline" || std::string(argv[1]) == "texts"))
        return runBaseline(argc, argv, std::string(argv[1]) == "texts");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    // A suite with every module installed, and folders of its own for settings and locks.
    QTemporaryDir dir;
    const QString launcher = dir.path() + "/suite/QV/QV-K7";
    QDir().mkpath(dir.path() + "/suite/QV");
    if (!QFile::copy(QV_K7_PROGRAM, launcher)) {
        std::fprintf(stderr, "cannot copy %s\n", QV_K7_PROGRAM);
        return 1;
    }
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const qv::MenuEntry& module : qv::kMenu) {
        if (!module.isModule()) continue;
        const QString path =
            dir.path() + "/suite/" + module.folder.toString() + "/" + module.programFile.toString();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
    }
    const std::string root = dir.path().toStdString();
    QDir().mkpath(dir.path() + "/config");
    const bool memoryRuntime = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir runtimeDir(memoryRuntime ? QStringLiteral("/dev/shm/qv-bench-XXXXXX")
                                           : dir.path() + "/runtime");
    const std::string runtime = runtimeDir.path().toStdString();
    ::chmod(runtime.c_str(), 0700);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + root + "/config");
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    env.push_back("QV_K7_QUIT_WHEN_SHOWN=1");

    const std::string self =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const std::string program = launcher.toStdString();
    struct Runner {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::vector<double> times;
    };
    std::vector<Runner> runners{{"minimal Qt Widgets window", self, {"baseline"}, {}},
                                {"the launcher's texts alone", self, {"texts"}, {}},
                                {"QV-K7 main window", program, {}, {}}};
    for (int round = -3; round < rounds; ++round) {
        // Turn the order round each time, so that none always runs on a warmer cache.
        for (size_t i = 0; i < runners.size(); ++i) {
            Runner& runner = runners[(i + size_t(round + 3)) % runners.size()];
            const double t = timedRun(runner.program, runner.args, env);
            if (t < 0) {
                std::fprintf(stderr, "a run of %s failed\n", runner.name);
                return 1;
            }
            if (round >= 0) runner.times.push_back(t);
        }
    }
    const bool themed =
        !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                "icons/" + qv::kIconTheme.toString() + "/index.theme")
             .isEmpty();
    std::printf(
        "start-up to the main window shown, %d runs each (offscreen; runtime folder %s; "
        "icon theme %s):\n",
        rounds, memoryRuntime ? "in memory" : "on disk",
        themed ? "installed" : "MISSING, standard icons");
    for (const Runner& runner : runners)
        std::printf("  %-28s median %7.1f ms  (min %6.1f)\n", runner.name, median(runner.times),
                    *std::min_element(runner.times.begin(), runner.times.end()));
    const double base = median(runners[0].times);
    const double texts = median(runners[1].times);
    const double mine = median(runners[2].times);
    std::printf("  texts alone / minimal %.2fx; QV-K7 / texts alone %.2fx\n", texts / base,
                mine / texts);
    std::printf("  ratio %.2fx (goal: at most 1.5x) %s\n", mine / base,
                mine / base <= 1.5 ? "met" : "NOT MET");
    return 0;
}
