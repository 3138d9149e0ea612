// Start-up of the launcher up to its main window painted once (the end of the program is not
// timed), against a minimal Qt Widgets
// program that shows one empty window, each started as a fresh process, alternately, in the same
// run (offscreen platform).
//
// Usage: bench_startup [rounds]       (default 30 rounds after 3 warm-up rounds)
// The program runs itself with the argument "baseline" as the minimal program.

#include "platform/widgets/QuitWhenPainted.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

int runBaseline(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(660, 600);
    platform::quitWhenFirstPainted(window);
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
    if (argc > 1 && std::string(argv[1]) == "baseline") return runBaseline(argc, argv);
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
    for (const char* program :
         {"cadastros/qvcadastros.exe", "estoque/qvestoque.exe", "vendas/qvvendas.exe",
          "relatorios/qvrelatorios.exe", "pneus/qvpneus.exe", "farma/qvfarma.exe",
          "apoio/qvapoio.exe", "sngpc/qvsngpc.exe", "contaspagar/qvpagar.exe",
          "contasreceber/qvreceber.exe", "bancos/qvbancos.exe", "caixa/qvcaixa.exe"}) {
        const QString path = dir.path() + "/suite/" + program;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
    }
    const std::string root = dir.path().toStdString();
    QDir().mkpath(dir.path() + "/config");
    QDir().mkpath(dir.path() + "/runtime");
    ::chmod((root + "/runtime").c_str(), 0700);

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
    env.push_back("XDG_RUNTIME_DIR=" + root + "/runtime");
    env.push_back("QV_K7_QUIT_WHEN_SHOWN=1");

    const std::string self =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const std::string program = launcher.toStdString();
    std::vector<double> base, main;
    for (int round = -3; round < rounds; ++round) {
        // Alternate which one goes first, so that neither always runs on a warmer cache.
        double b = 0, m = 0;
        if (round % 2) {
            b = timedRun(self, {"baseline"}, env);
            m = timedRun(program, {}, env);
        } else {
            m = timedRun(program, {}, env);
            b = timedRun(self, {"baseline"}, env);
        }
        if (b < 0 || m < 0) {
            std::fprintf(stderr, "a run failed (baseline %.1f, launcher %.1f)\n", b, m);
            return 1;
        }
        if (round < 0) continue;
        base.push_back(b);
        main.push_back(m);
    }
    const double mb = median(base), mm = median(main);
    std::printf("start-up to the main window shown, %d runs each (offscreen):\n", rounds);
    std::printf("  minimal Qt Widgets window   median %7.1f ms  (min %6.1f)\n", mb,
                *std::min_element(base.begin(), base.end()));
    std::printf("  QV-K7 main window           median %7.1f ms  (min %6.1f)\n", mm,
                *std::min_element(main.begin(), main.end()));
    std::printf("  ratio %.2fx (goal: at most 1.5x) %s\n", mm / mb,
                mm / mb <= 1.5 ? "met" : "NOT MET");
    return 0;
}
