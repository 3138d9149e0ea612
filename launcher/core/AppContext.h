#pragma once
// What the launcher holds for its whole run: the services every window uses and the process-wide
// values. The program owns one AppContext and hands it to each window; tests build a fresh one.

#include "platform/clock/Clock.h"
#include "platform/process/ProcessStarter.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/UiService.h"

#include <QString>
#include <QVersionNumber>

#include <memory>

namespace platform::db {
class Connection;
}

namespace qv {

struct AppContext {
    AppContext(platform::UiService& ui, platform::SettingsStore& settings,
               const platform::Clock& clock, platform::ProcessStarter& processes,
               QString programFolder, QString programName, QVersionNumber version)
        : ui(ui),
          settings(settings),
          clock(clock),
          processes(processes),
          programFolder(std::move(programFolder)),
          programName(std::move(programName)),
          version(std::move(version)) {}

    // ---- services ----
    platform::UiService& ui;
    platform::SettingsStore& settings;
    const platform::Clock& clock;
    platform::ProcessStarter& processes;
    QString programFolder;   // the folder of the running program, without a trailing separator
    QString programName;     // the program file's name without extension ("QV-K7")
    QVersionNumber version;  // major.minor.revision

    // ---- process-wide values ----
    QString strArquivoINI;  // the configuration file; empty until start-up chooses it
    // The one connection to the company database: created on first use by AbreConexao (signin),
    // kept for the whole run.
    std::shared_ptr<platform::db::Connection> cnConexao;
    QString strConexao;      // the last assembled connection string
    QString strSql;          // the database kind while the string is assembled, then the last SQL
    QString strCmd;          // the last command text (logged with failures)
    bool blnLogado = false;  // the last sign-in succeeded
};

}  // namespace qv
