// QV-K7: the launcher of the suite's module programs.

#include "launcher/core/AppContext.h"
#include "launcher/modules/DialogOpeners.h"
#include "launcher/modules/frmMain2.h"
#include "platform/clock/Clock.h"
#include "platform/host/InstanceLock.h"
#include "platform/host/TerminationSignals.h"
#include "platform/process/ProcessStarter.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/UiService.h"
#ifdef QV_K7_PROBE
#include "tests/support/ui/QuitWhenPainted.h"
#include "tests/support/ui/ScriptedUiService.h"
#endif

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

const QString kProgramName = QStringLiteral("QV-K7");

// The message boxes, on screen. The probe build (QV-K7-probe, for tests and the start-up benchmark,
// never shipped) answers them with their default button and writes them to the file that
// QV_K7_UI_RECORD names, when it names one; the shipped program reads no such variable.
std::unique_ptr<platform::UiService> makeUiService() {
#ifdef QV_K7_PROBE
    const QString recordFile = qEnvironmentVariable("QV_K7_UI_RECORD");
    if (!recordFile.isEmpty())
        return std::make_unique<platform::ScriptedUiService>(kProgramName, recordFile);
#endif
    return std::make_unique<platform::QtUiService>(kProgramName);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramName);
    QApplication::setApplicationVersion(QStringLiteral(QV_K7_VERSION));
    platform::quitOnTerminationSignals();
    // Qt's own texts (file dialogs, standard buttons) in Brazilian Portuguese, when installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_pt_BR"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    std::unique_ptr<platform::UiService> ui = makeUiService();
    platform::SettingsStore settings;
    platform::SystemClock clock;
    platform::DetachedProcessStarter processes;
    qv::AppContext ctx(*ui, settings, clock, processes, QCoreApplication::applicationDirPath(),
                       kProgramName, QVersionNumber::fromString(QStringLiteral(QV_K7_VERSION)));

    platform::InstanceLock instance(QCoreApplication::applicationFilePath());
    qv::frmMain2 main(ctx, qv::launcherDialogs(ctx));
    if (!main.Form_Load(instance.acquire())) return 0;
    main.show();

#ifdef QV_K7_PROBE
    // For the start-up benchmark: once the window has been painted, say "shown" and end.
    if (qEnvironmentVariableIsSet("QV_K7_QUIT_WHEN_SHOWN"))
        testing_support::quitWhenFirstPainted(main);
#endif
    return app.exec();
}
