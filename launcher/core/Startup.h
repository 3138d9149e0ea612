#pragma once
// Start-up of the launcher: the workstation's name, the choice of the configuration file and the
// version caption. (The running marker and the unload's clearing are in Published.h.)

#include "common/suite/Contract.h"
#include "launcher/core/AppContext.h"
#include "launcher/core/Keys.h"

#include <QByteArray>
#include <QString>

namespace qv {

// The workstation's name as the system hands it to a 25-character buffer: the whole buffer (the
// name followed by NUL characters) when it fits, an empty text when the call fails (a name of 25
// characters or more does not fit).
QString NomeComputador();
// The same for a given host name (what NomeComputador() does with this machine's name).
QString NomeComputador(const QByteArray& hostName);

// The choice of the configuration file, which module programs make alike: the debug marker, the
// workstations with their own file, and the choice itself.
using suite::chooseConfigFile;
using suite::debugMarkerPath;
using suite::DebugStation;
using suite::kDebugStations;

// "Versão: major.minor.revision".
QString versionCaption(const QVersionNumber& version);

}  // namespace qv
