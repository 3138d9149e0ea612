#pragma once
// Start-up of the launcher: the workstation's name, the choice of the configuration file and the
// version caption. (The running marker and the unload's clearing are in Published.h.)

#include "launcher/core/AppContext.h"
#include "launcher/core/Keys.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

namespace qv {

// The workstation's name as the system hands it to a 25-character buffer: the whole buffer (the
// name followed by NUL characters) when it fits, an empty text when the call fails (a name of 25
// characters or more does not fit).
QString NomeComputador();
// The same for a given host name (what NomeComputador() does with this machine's name).
QString NomeComputador(const QByteArray& hostName);

// Workstations with their own configuration file, used while the debug marker is present. The
// names are in upper case; each file lies in the parent folder of the launcher's folder.
struct DebugStation {
    QStringView name;
    QStringView file;
};
inline constexpr std::array<DebugStation, 7> kDebugStations{{
    {u"DESENV01", u"desenv01.ini"},
    {u"DESENV02", u"desenv02.ini"},
    {u"SUPORTE", u"suporte.ini"},
    {u"TESTE01", u"teste01.ini"},
    {u"TESTE02", u"teste02.ini"},
    {u"HOMOLOGA", u"homologa.ini"},
    {u"TREINO", u"treino.ini"},
}};

// The debug marker: "debug.dat" in the parent folder of the launcher's folder, a file or a folder.
QString debugMarkerPath(const QString& programFolder);

// The configuration file for this start: the launcher's folder + "/qv.ini" without the debug
// marker; with it, the debug table's file of the workstation (compared in upper case), or an empty
// text for a workstation that is not in the table.
QString chooseConfigFile(const QString& programFolder, const QString& computerName);

// "Versão: major.minor.revision".
QString versionCaption(const QVersionNumber& version);

}  // namespace qv
