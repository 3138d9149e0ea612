/*
 * Checks startup helpers of the launcher: the 25-character workstation name from NomeComputador
 * and its cut at the first NUL by CortaNulo, the choice of configuration file from a debug.dat
 * marker and the table of debug stations, the version caption, and clearPublished, which signs the
 * user out in the shared settings store. Each case builds its own LauncherTestContext, so markers
 * and settings never carry over from one case to the next.
 */
#include "launcher/core/Keys.h"
#include "launcher/core/Published.h"
#include "launcher/core/Startup.h"
#include "launcher/core/Text.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

namespace published = qv::published;

// The name is the host's first label in upper case, padded with NULs to 25 characters; "ws01"
// gives WS01 plus 21 NULs, while a host of 25 or more characters, or an empty one, gives an empty
// string.
TEST(NomeComputador, TwentyFiveCharacterBuffer) {
    struct Case {
        QByteArray host;
        QString expected;
    };
    const Case cases[] = {
        {"ws01", "WS01" + QString(21, QChar(u'\0'))},
        {QByteArray(24, 'a'), QString(24, 'A') + QChar(u'\0')},  // 24 and its NUL just fit
        {QByteArray(25, 'a'), ""},                               // no room for the NUL
        {QByteArray(40, 'a'), ""},
        {"", ""},
        {"desenv01.empresa.local", "DESENV01" + QString(17, QChar(u'\0'))},  // the first label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const QString name = qv::NomeComputador(c.host);
        EXPECT_EQ(name, c.expected);
        // Whatever the input, the result is either empty or exactly 25 characters long.
        EXPECT_TRUE(name.isEmpty() || name.size() == 25);
    }
    // This machine: the name alone once cut at the first NUL, in upper case.
    const QString here = qv::CortaNulo(qv::NomeComputador());
    EXPECT_EQ(here, here.toUpper());
    EXPECT_FALSE(here.contains(QChar(u'\0')));
}

TEST(CortaNulo, CutsAtTheFirstNul) {
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"ABC", "ABC"},
        {QString("AB") + QChar(u'\0') + "C" + QChar(u'\0'), "AB"},
        {QString(QChar(u'\0')) + "AB", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(qv::CortaNulo(in), out) << in.toStdString();
}

TEST(ConfigFileChoice, MarkerAndWorkstationTable) {
    enum Marker { None, File, Folder };
    struct Case {
        const char* name;
        Marker marker;
        QString computer;
        QString expected;  // relative to the launcher's folder; "" for none
    };
    // Without debug.dat, qv.ini in the program folder is chosen whatever the name. With the
    // marker, whether a file or a folder, a name found in kDebugStations selects its lower-case
    // .ini in the parent folder; any other name, or none, selects nothing.
    const Case cases[] = {
        {"no marker, listed workstation", None, "SUPORTE", "/qv.ini"},
        {"no marker, unknown workstation", None, "CAIXA07", "/qv.ini"},
        {"no marker, no name", None, "", "/qv.ini"},
        {"marker file", File, "SUPORTE", "/../suporte.ini"},
        {"marker folder", Folder, "TREINO", "/../treino.ini"},
        {"name in another letter case", File, "Desenv02", "/../desenv02.ini"},
        {"unknown workstation", File, "CAIXA07", ""},
        {"no name", Folder, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LauncherTestContext t;
        // debug.dat is placed in the suite root, either as an empty file or as a folder.
        const QString marker = t.suiteRoot + "/debug.dat";
        if (c.marker == File) testing_support::writeBytes(marker, "");
        if (c.marker == Folder) QDir().mkpath(marker);
        const QString chosen = qv::chooseConfigFile(t.ctx.programFolder, c.computer);
        EXPECT_EQ(chosen, c.expected.isEmpty() ? QString() : t.ctx.programFolder + c.expected);
    }
}

TEST(ConfigFileChoice, EveryTableRowIsItsNameInLowerCase) {
    testing_support::LauncherTestContext t;
    testing_support::writeBytes(t.suiteRoot + "/debug.dat", "");
    // Each station's name is stored in upper case, yet a lower-case query still finds it.
    for (const qv::DebugStation& station : qv::kDebugStations) {
        const QString name = station.name.toString();
        EXPECT_EQ(name, name.toUpper());
        EXPECT_EQ(qv::chooseConfigFile(t.ctx.programFolder, name.toLower()),
                  t.ctx.programFolder + "/../" + name.toLower() + ".ini");
    }
}

TEST(VersionCaption, MajorMinorRevision) {
    EXPECT_EQ(qv::versionCaption(QVersionNumber(1, 0, 1)), "Versão: 1.0.1");
    EXPECT_EQ(qv::versionCaption(QVersionNumber(2, 3, 15)), "Versão: 2.3.15");
    // A version with only a major part shows 0 for both minor and revision.
    EXPECT_EQ(qv::versionCaption(QVersionNumber(7)), "Versão: 7.0.0");
}

// The unload clears the published sign-in, "tprincipal" last, so that a module program that sees
// the launcher still running also sees the user signed out.
TEST(Unload, ClearsTheSixKeysInOrder) {
    testing_support::LauncherTestContext t;
    const std::pair<const char*, const char*> signedIn[] = {
        {"tConectado", "True"}, {"usuario", "maria"},   {"senha", "segredo"},
        {"servidor", "srv01"},  {"supervisor", "True"}, {"tprincipal", "True"},
    };
    for (const auto& [key, value] : signedIn)
        t.settings.setValue(published::Application, published::Section, key, value);

    // After each write, which keys of the store's file hold what they held before.
    auto unchanged = [&] {
        // Builds a new reader on every call, so each snapshot shows what the store's file holds at
        // that moment.
        QStringList keys;
        const platform::SettingsStore reader(t.settings.folder());
        for (const auto& [key, value] : signedIn)
            if (reader.value(published::Application, published::Section, key) == value) keys << key;
        return keys;
    };
    std::vector<QStringList> steps;
    // clearPublished calls the hook after each of its writes, so steps gets one snapshot per
    // write: six in all.
    qv::clearPublished(t.ctx, [&] { steps.push_back(unchanged()); });

    // Entry n lists the keys still untouched after write n: the first write changes tConectado and
    // the last changes tprincipal.
    const std::vector<QStringList> expected = {
        {"usuario", "senha", "servidor", "supervisor", "tprincipal"},
        {"senha", "servidor", "supervisor", "tprincipal"},
        {"servidor", "supervisor", "tprincipal"},
        {"supervisor", "tprincipal"},
        {"tprincipal"},
        {},
    };
    EXPECT_EQ(steps, expected);
    const platform::SettingsStore reader(t.settings.folder());
    auto value = [&](const char* key) {
        return reader.value(published::Application, published::Section, key, "absent");
    };
    // The two flags become "False" and the four text values become empty; none is removed, since
    // the "absent" default never comes back.
    EXPECT_EQ(value("tConectado"), "False");
    EXPECT_EQ(value("tprincipal"), "False");
    for (const char* key : {"usuario", "senha", "servidor", "supervisor"})
        EXPECT_EQ(value(key), "");
}

}  // namespace
