#pragma once
// Start-up and closing of the launcher: the workstation's name, the choice of the configuration
// file, the running marker and what the main window's unload clears in the per-user store.

#include "launcher/core/AppContext.h"
#include "launcher/core/Keys.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

namespace qv {

// The workstation's name as the system hands it to a 25-character buffer: the whole buffer (the
// name followed by NUL characters) when it fits, an empty text when the call fails (a name of 25
// characters or more does not fit).
QString NomeComputador();
// The same for a given host name (what NomeComputador() does with this machine's name).
QString NomeComputador(const QByteArray& hostName);

// The text up to, not including, its first NUL character (the whole text when it has none).
QString CortaNulo(const QString& texto);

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

// One value of the per-user store (application "Logado", section "Geral").
struct PublishedValue {
    QLatin1String key;
    QLatin1String value;
};

// What the main window's unload writes, in this order.
inline constexpr std::array<PublishedValue, 6> kUnloadTable{{
    {published::tConectado, published::False},
    {published::usuario, QLatin1String("")},
    {published::senha, QLatin1String("")},
    {published::servidor, QLatin1String("")},
    {published::supervisor, QLatin1String("")},
    {published::tprincipal, published::False},
}};

// Writes "tprincipal" = "True". Failures of the store are ignored.
void markRunning(AppContext& ctx);

// Writes the unload table in order. Failures of the store are ignored. `afterEachWrite`, when
// given, runs after each value has gone to the store.
void clearPublished(AppContext& ctx, const std::function<void()>& afterEachWrite = {});

}  // namespace qv
