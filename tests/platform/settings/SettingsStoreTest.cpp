/*
 * Drives platform::SettingsStore, which keeps string values by file, section and key under one
 * folder, through temporary directories. Values written by one instance are read back by another,
 * permission bits of the files and folders are checked after writes, and a folder that cannot be
 * made is reported as a failed write. Each case makes its own QTemporaryDir, so no file carries
 * over from one case to the next.
 */
#include "platform/settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps only the permission bits, so the expectations compare against plain octal modes such as
// 0600. The stat result is not checked, so a path that cannot be read keeps the value-initialised
// mode 0.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

TEST(SettingsStore, ValuesPersistAcrossInstancesInPrivateFiles) {
    QTemporaryDir dir;
    // The subfolder does not exist yet, so the store has to create it, and the last check expects
    // it created as 0700.
    const QString folder = dir.filePath("qv-suite");
    {
        // The inner scope destroys this store before `again` is built, so the later reads must
        // come from the files on disk.
        platform::SettingsStore store(folder);
        // The fourth argument is returned for a key that is absent.
        EXPECT_EQ(store.value("Logado", "Geral", "usuario", "none"), "none");
        ASSERT_TRUE(store.setValue("Logado", "Geral", "usuario", "joão"));
        ASSERT_TRUE(store.setValue("Logado", "Geral", "senha", "Segredo 1"));
        ASSERT_TRUE(store.setValue("Outro", "Geral", "usuario", "x"));
    }
    platform::SettingsStore again(folder);
    EXPECT_EQ(again.value("Logado", "Geral", "usuario"), "joão");
    EXPECT_EQ(again.value("Logado", "Geral", "senha"), "Segredo 1");
    EXPECT_EQ(again.value("Outro", "Geral", "usuario"), "x");
    // An absent section with no default given reads as an empty string.
    EXPECT_EQ(again.value("Logado", "Outra", "usuario"), "");
    // The file is named after the first argument: folder + "/Logado.ini".
    EXPECT_EQ(again.filePath("Logado"), folder + "/Logado.ini");
    EXPECT_EQ(modeOf(again.filePath("Logado")), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(SettingsStore, WritesAreSeenAtOnceByAnotherInstance) {
    QTemporaryDir dir;
    // Both instances share one folder, and the reader is never recreated, so each read must see
    // the writer's latest value, including the overwrite of True by False.
    platform::SettingsStore writer(dir.path()), reader(dir.path());
    ASSERT_TRUE(writer.setValue("Logado", "Geral", "tprincipal", "True"));
    EXPECT_EQ(reader.value("Logado", "Geral", "tprincipal"), "True");
    ASSERT_TRUE(writer.setValue("Logado", "Geral", "tprincipal", "False"));
    EXPECT_EQ(reader.value("Logado", "Geral", "tprincipal"), "False");
}

TEST(SettingsStore, SeveralKeysGoInOneWrite) {
    QTemporaryDir dir;
    platform::SettingsStore store(dir.path());
    ASSERT_TRUE(store.setValue("Logado", "Geral", "tprincipal", "True"));
    // Adding ReadOther loosens the file to 0604, so the later check shows that the multi-key write
    // tightens it again.
    QFile::setPermissions(store.filePath("Logado"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(store.setValues("Logado", "Geral", {{"usuario", "ana"}, {"senha", "S1"}}));
    // A key written before the batch survives it.
    EXPECT_EQ(store.value("Logado", "Geral", "tprincipal"), "True");
    EXPECT_EQ(store.value("Logado", "Geral", "usuario"), "ana");
    EXPECT_EQ(store.value("Logado", "Geral", "senha"), "S1");
    EXPECT_EQ(modeOf(store.filePath("Logado")), 0600u);  // made private again before the password
}

// A folder that others may enter is made private at the next write, when it is the user's own.
TEST(SettingsStore, AnOpenFolderOfTheUsersIsMadePrivate) {
    // Each mode lets the group or others in. The folder is made 0700 and then chmod'ed, because
    // mkdir's mode is filtered by the umask while chmod sets it exactly.
    for (const mode_t mode : {0755, 0777, 0750}) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("qv-suite");
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        ::chmod(QFile::encodeName(folder).constData(), mode);
        platform::SettingsStore store(folder);
        EXPECT_EQ(store.value("Logado", "Geral", "usuario"), "");
        EXPECT_EQ(modeOf(folder), mode) << "a read changes nothing";
        ASSERT_TRUE(store.setValue("Logado", "Geral", "usuario", "ana"));
        EXPECT_EQ(modeOf(folder), 0700u) << std::oct << mode;
    }
}

// Someone else's folder keeps its permissions (root may write into it all the same).
TEST(SettingsStore, AnotherUsersFolderIsLeftAlone) {
    const passwd* nobody = ::getpwnam("nobody");
    // Only root can chown the folder to another user, and the account "nobody" must exist for it.
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to make a folder of another user";
    QTemporaryDir dir;
    const QString folder = dir.filePath("qv-suite");
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    platform::SettingsStore store(folder);
    ASSERT_TRUE(store.setValue("Logado", "Geral", "usuario", "ana"));
    // Still 0755 after the write: a folder owned by someone else keeps its mode.
    EXPECT_EQ(modeOf(folder), 0755u);
}

TEST(SettingsStore, DefaultFolderFollowsXdgConfigHome) {
    // The expectation reads the variable as the test process has it.
    EXPECT_EQ(platform::SettingsStore::defaultFolder(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/qv-suite");
}

TEST(SettingsStore, UnwritableFolderReportsFailure) {
    QTemporaryDir dir;
    // The store is built before the blocking file exists, so construction must not need the
    // folder.
    platform::SettingsStore store(dir.filePath("file-not-folder/x"));
    // A regular file now stands where a folder is needed, so setValue cannot create
    // "file-not-folder/x" and returns false.
    QFile(dir.filePath("file-not-folder")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(store.setValue("Logado", "Geral", "k", "v"));
}

}  // namespace
