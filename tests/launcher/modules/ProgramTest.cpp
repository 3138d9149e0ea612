// The QV-K7 program and a real module program, run as processes of their own.

#include "launcher/core/Keys.h"
#include "launcher/modules/frmMain2.h"
#include "platform/buttonbar/ButtonBar.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace published = qv::published;
using platform::BoxRecord;

// Waits up to `ms` for `ready` to hold, keeping the event loop running.
template <typename F>
bool waitFor(F ready, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

bool copyProgram(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A suite with a build of the QV-K7 program in its launcher folder (the probe build unless told),
// and a settings folder of its own.
struct ProgramSuite {
    explicit ProgramSuite(const char* program = QV_K7_PROBE_PROGRAM) {
        EXPECT_TRUE(copyProgram(program, launcher));
        QDir().mkpath(config);
    }
    // Starts the program with the test variables given (a box record file, quitting when shown).
    QProcess* start(const QString& recordFile, bool quitWhenShown = false) {
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config);
        if (!recordFile.isEmpty()) env.insert("QV_K7_UI_RECORD", recordFile);
        if (quitWhenShown) env.insert("QV_K7_QUIT_WHEN_SHOWN", "1");
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(launcher, {});
        return process;
    }
    QString value(const char* key) const {
        return store.value(published::Application, published::Section, key);
    }

    QTemporaryDir dir;
    QString launcher = dir.path() + "/suite/QV/QV-K7";
    QString config = dir.path() + "/config";
    platform::SettingsStore store{config + "/qv-suite"};
};

TEST(Program, SecondInstanceShowsTheStopBoxAndLeavesTheStoreAlone) {
    ProgramSuite suite;
    const QString firstRecord = suite.dir.path() + "/first.txt";
    const QString secondRecord = suite.dir.path() + "/second.txt";
    std::unique_ptr<QProcess> first(suite.start(firstRecord));
    ASSERT_TRUE(first->waitForStarted());
    ASSERT_TRUE(waitFor([&] { return suite.value("tprincipal") == "True"; }));
    // A sign-in of the first instance.
    suite.store.setValue(published::Application, published::Section, published::usuario, "ana");
    const QString storeFile = suite.store.filePath(published::Application);
    const QByteArray before = testing_support::readBytes(storeFile);

    std::unique_ptr<QProcess> second(suite.start(secondRecord));
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const BoxRecord box{"Atenção, esta aplicação já está em uso, observe a barra de aplicações.",
                        platform::BoxIcon::Stop, platform::BoxButtons::Ok, platform::BoxAnswer::Ok,
                        "VARudaz"};
    EXPECT_EQ(platform::ScriptedUiService::readRecordFile(secondRecord),
              std::vector<BoxRecord>{box});
    EXPECT_EQ(testing_support::readBytes(storeFile), before);

    // The first instance runs on, undisturbed, and clears the sign-in when asked to end.
    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(suite.value("tprincipal"), "False");
    EXPECT_EQ(suite.value("tConectado"), "False");
    EXPECT_EQ(suite.value("usuario"), "");
    EXPECT_TRUE(platform::ScriptedUiService::readRecordFile(firstRecord).empty());

    // With the first gone, a new start is the only instance again.
    std::unique_ptr<QProcess> third(suite.start(secondRecord));
    ASSERT_TRUE(waitFor([&] { return suite.value("tprincipal") == "True"; }));
    third->terminate();
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(platform::ScriptedUiService::readRecordFile(secondRecord).size(), 1u);
}

// The shipped program reads no test variable: with them set it neither quits after its first paint
// nor answers or records boxes; it runs as it does without them. The probe build, started the
// same way, does both, which shows that the variables were there to be read.
TEST(Program, TheShippedProgramIgnoresTheTestVariables) {
    struct Run {
        bool stillRunning;
        QByteArray output;
        bool recorded;
    };
    const auto run = [](const char* program, bool withVariables) {
        ProgramSuite suite(program);
        const QString record = suite.dir.path() + "/record.txt";
        std::unique_ptr<QProcess> p(suite.start(withVariables ? record : QString(), withVariables));
        EXPECT_TRUE(p->waitForStarted());
        // Loaded ("True"), or loaded and ended already ("False").
        EXPECT_TRUE(waitFor([&] { return !suite.value("tprincipal").isEmpty(); }));
        // Painted long since; a program that quits when shown has ended by now.
        p->waitForFinished(1500);
        Run seen{p->state() == QProcess::Running, {}, false};
        if (seen.stillRunning) {
            p->terminate();
            EXPECT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0);
            EXPECT_EQ(suite.value("tprincipal"), "False");
        }
        seen.output = p->readAllStandardOutput();
        seen.recorded = QFile::exists(record);
        return seen;
    };
    for (const bool withVariables : {false, true}) {
        SCOPED_TRACE(withVariables ? "with the test variables" : "without them");
        const Run shipped = run(QV_K7_PROGRAM, withVariables);
        EXPECT_TRUE(shipped.stillRunning);
        EXPECT_EQ(shipped.output, "");
        EXPECT_FALSE(shipped.recorded);
    }
    const Run probe = run(QV_K7_PROBE_PROGRAM, true);
    EXPECT_FALSE(probe.stillRunning);
    EXPECT_EQ(probe.output, "shown\n");
}

TEST(Program, StartedModuleSeesWhatTheLauncherPublished) {
    testing_support::LauncherTestContext t;
    // The module reads the store of $XDG_CONFIG_HOME, as every program of the suite does.
    const QString config = t.dir.path() + "/config";
    testing_support::ScopedEnv xdg("XDG_CONFIG_HOME", config);
    const QString report = t.dir.path() + "/report.txt";
    testing_support::ScopedEnv reportEnv("QV_SAMPLEMODULE_REPORT", report);
    platform::SettingsStore store;  // the default store, under the folder above
    ASSERT_EQ(store.folder(), config + "/qv-suite");
    platform::DetachedProcessStarter starter;
    qv::AppContext ctx(t.ui, store, t.clock, starter, t.ctx.programFolder, "QV-K7",
                       QVersionNumber(1, 0, 1));
    const QString program = t.suiteRoot + "/cadastros/qvcadastros.exe";
    ASSERT_TRUE(copyProgram(QV_SAMPLE_MODULE, program));

    store.setValue(published::Application, published::Section, published::usuario, "maria");
    store.setValue(published::Application, published::Section, published::tConectado, "True");
    qv::frmMain2 window(ctx, {});
    ASSERT_TRUE(window.Form_Load(true));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.jbbBotoes[0]->itemCaption(1, 1), "Cadastros");
    QTest::mouseClick(window.jbbBotoes[0]->itemButton(1, 1), Qt::LeftButton);
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(t.ui.boxes().empty());

    ASSERT_TRUE(waitFor([&] { return QFile::exists(report); }));
    const QString seen = QString::fromUtf8(testing_support::readBytes(report));
    EXPECT_EQ(seen, "program=qvcadastros.exe\narguments=0\nfolder=" + QDir::currentPath() +
                        "\nusuario=maria\ntConectado=True\ntprincipal=True\n");
}

}  // namespace
