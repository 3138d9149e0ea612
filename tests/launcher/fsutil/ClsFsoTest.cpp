/*
 * Exercises qv::clsFSO, a helper for paths, drives, listings, copies and temporary files that
 * reports its failures as message boxes through a UI service, together with the mount table
 * parsing beneath it. The Fso fixture gives each test its own temporary folder and points TMPDIR
 * at a tmp folder inside it, so temporary names land there. A ScriptedUiService records boxes and
 * dialogs for exact comparison. Derived fixtures build a file tree for listings and a tree with
 * read-only parts and outward links for DelTree32. Tests that need a non-root user run through
 * asUnprivileged and skip when none can be used.
 */
#include "launcher/fsutil/MountTable.h"
#include "launcher/fsutil/clsFSO.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::BoxIcon;
using platform::BoxRecord;
using qv::clsFSO;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// The system's text for an errno value, decoded from the local 8-bit encoding, in the form the
// boxes are expected to show.
QString errorText(int number) {
    return QString::fromLocal8Bit(std::generic_category().message(number));
}

// Converts a path to the file-system encoding for the POSIX calls below.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Uses lstat, so a link reports its own mode and not its target's; only the permission and special
// bits are kept.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::lstat(local(path).c_str(), &st);
    return st.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    ::chmod(local(path).c_str(), mode);
}

// The ASSERT inside a void helper ends only the helper on failure, not the calling test.
void link(const QString& target, const QString& linkPath) {
    ASSERT_EQ(::symlink(local(target).c_str(), local(linkPath).c_str()), 0);
}

// Sets both the access and the modification moment of a file (local time).
void setTimes(const QString& path, const QDateTime& accessed, const QDateTime& modified) {
    // The nanosecond parts are zero, so both times are whole seconds; flags 0 makes utimensat
    // follow a link.
    const timespec times[2] = {{time_t(accessed.toSecsSinceEpoch()), 0},
                               {time_t(modified.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, local(path).c_str(), times, 0), 0);
}

// Base fixture: a private temporary folder, a tmp folder used as TMPDIR, and a clsFSO that reports
// through the recording UI service.
class Fso : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder of the class is the test's own.
        savedTmp_ = qgetenv("TMPDIR");
        tmp = dir.path() + "/tmp";
        QDir().mkpath(tmp);
        // Tests then expect temporary files and folders made without a folder argument to appear
        // under tmp.
        qputenv("TMPDIR", QFile::encodeName(tmp));
    }
    void TearDown() override {
        // Puts TMPDIR back exactly as it was, unset if it had no value, so later tests never point
        // at a folder that is about to be deleted.
        if (savedTmp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp_);
        // Give every folder back its owner's rights, so that the temporary folder can go.
        std::error_code ec;
        // Links are skipped, so chmod never reaches folders outside the test folder; the
        // error_code form stops without throwing.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(local(dir.path()), ec)) {
            if (!entry.is_symlink() && entry.is_directory()) ::chmod(entry.path().c_str(), 0700);
        }
    }

    QString path(const QString& relative) const { return dir.path() + "/" + relative; }
    // Writes the bytes under the test folder and returns the full path; the default content is a
    // single byte.
    QString file(const QString& relative, const QByteArray& bytes = "x") const {
        writeBytes(path(relative), bytes);
        return path(relative);
    }

    QTemporaryDir dir;
    QString tmp;
    // Declared before fso, since members are built in order and fso receives ui when it is
    // constructed.
    platform::ScriptedUiService ui{QStringLiteral("QV-K7")};
    clsFSO fso{ui};

private:
    QByteArray savedTmp_;
};

// ---- path pieces ----

TEST_F(Fso, TrailingSlashRules) {
    // Add_Trailing_Slash trims spaces and appends one separator unless one already ends the text;
    // Remove_Trailing_Slash trims and drops exactly one, so "/srv//" keeps one and "/" becomes
    // empty. Only spaces are trimmed: a leading tab stays.
    struct Row {
        QString input, added, removed;
    };
    const Row rows[] = {
        {"  /srv/Temp  ", "/srv/Temp/", "/srv/Temp"},
        {"/srv/Temp/", "/srv/Temp/", "/srv/Temp"},
        {"/srv//", "/srv//", "/srv/"},  // one separator only
        {"/", "/", ""},                 // the root, like a drive without its separator
        {"", "/", ""},
        {"   ", "/", ""},
        {"rel/dir", "rel/dir/", "rel/dir"},
        {"\t/x", "\t/x/", "\t/x"},  // blanks are spaces only
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        EXPECT_EQ(clsFSO::Add_Trailing_Slash(row.input), row.added);
        EXPECT_EQ(clsFSO::Remove_Trailing_Slash(row.input), row.removed);
    }
}

TEST_F(Fso, PathPieces) {
    struct Row {
        QString input, parent, name, extension, version;
    };
    // Get_Path drops the last component along with any trailing separator. Get_Extension is the
    // text after the name's last dot and is empty for a leading or trailing dot. Get_Version is
    // filled only for the .so.1.2.3 form, so libx.so.conf has none. A pattern such as *.LOG is
    // split like any other name.
    const Row rows[] = {
        {"/srv/app/lib/libx.so.1.2.3", "/srv/app/lib", "libx.so.1.2.3", "3", "1.2.3"},
        {"/srv/app/lib/libx.so", "/srv/app/lib", "libx.so", "so", ""},
        {"/srv/app/lib/libx.so.conf", "/srv/app/lib", "libx.so.conf", "conf", ""},
        {"/srv/Data/file.tar.GZ", "/srv/Data", "file.tar.GZ", "GZ", ""},
        {"/srv/Data/", "/srv", "Data", "", ""},
        {"/file.txt", "/", "file.txt", "txt", ""},
        {"/", "", "", "", ""},
        {"", "", "", "", ""},
        {"notes", "", "notes", "", ""},
        {"dir/.profile", "dir", ".profile", "", ""},
        {"dir/name.", "dir", "name.", "", ""},
        {"*.LOG", "", "*.LOG", "LOG", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        EXPECT_EQ(clsFSO::Get_Path(row.input), row.parent);
        EXPECT_EQ(clsFSO::Get_Filename(row.input), row.name);
        EXPECT_EQ(clsFSO::Get_Extension(row.input), row.extension);
        EXPECT_EQ(clsFSO::Get_Version(row.input), row.version);
    }
    // Remove_Nulls cuts at the first NUL, so the seven-character input keeps "abc".
    EXPECT_EQ(clsFSO::Remove_Nulls(QString::fromLatin1("abc\0def", 7)), "abc");
    EXPECT_EQ(clsFSO::Remove_Nulls("abc"), "abc");
}

TEST_F(Fso, ShrinkToFit) {
    struct Row {
        QString input;
        qint16 maxLen;
        QString shown;
    };
    const QString longPath = "/home/user/Suite/Data/file.txt";  // 30 characters
    // A long absolute path keeps its root separator, then "/..." and as many trailing components
    // as fit: with 20, "/.../Data/file.txt" is 18 characters, and adding "/Suite" would make 24. A
    // file name that cannot fit on its own is still kept whole. Single-component, relative and ~
    // paths come back unchanged, only trimmed.
    const Row rows[] = {
        {longPath, 20, "/.../Data/file.txt"},
        {longPath, 29, "/.../user/Suite/Data/file.txt"},
        {longPath, 30, longPath},
        {"  /srv/a.txt  ", 20, "/srv/a.txt"},
        {"/dir/averyveryverylongfilename.txt", 10, "/.../averyveryverylongfilename.txt"},
        {"/averyveryverylongfoldername", 10, "/averyveryverylongfoldername"},
        {"relative/path/that/is/long/file.txt", 10, "relative/path/that/is/long/file.txt"},
        {"~/x/y/z/very/long", 5, "~/x/y/z/very/long"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.toStdString() + " " + std::to_string(row.maxLen));
        EXPECT_EQ(clsFSO::Shrink_2_Fit(row.input, row.maxLen), row.shown);
    }
}

TEST_F(Fso, AttributeString) {
    // The letters line up with bits (R 1, H 2, S 4, D 16, A 32, and Alias 64 alone), yet 39 and
    // 21, though sums of those bits, give an empty string, as do 0 and 65.
    const std::pair<qint32, QString> rows[] = {{1, "R"}, {7, "RHS"}, {23, "DRHS"},  {36, "SA"},
                                               {39, ""}, {48, "DA"}, {55, "DRHSA"}, {64, "Alias"},
                                               {21, ""}, {0, ""},    {65, ""}};
    for (const auto& [value, text] : rows)
        EXPECT_EQ(clsFSO::Attribute_String(value), text) << value;
}

// ---- drives, files and folders ----

TEST_F(Fso, MountInfoLinesAndTheMountHoldingAPath) {
    // Lines follow the /proc/self/mountinfo layout: the mount point is the fifth field, with octal
    // escapes (\040 is a space), and the type follows the "-" separator after any number of
    // optional fields. The garbage line is dropped, which leaves five entries.
    const QByteArray text =
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "40 28 0:40 / /mnt/a\\040b rw master:2 shared:3 - ext4 /dev/vdb rw\n"
        "41 28 0:41 / /mnt/a\\040b rw - nfs4 srv:/x rw\n"  // covers the one before
        "42 28 0:42 / /mnt/a\\040bc rw - tmpfs tmpfs rw\n"
        "garbage line\n";
    const auto table = qv::fsutil::parseMountInfo(text);
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[2].mountPoint, "/mnt/a b");
    EXPECT_EQ(table[2].fsType, "ext4");

    // mountHolding picks the longest mount point that is the path itself or a folder above it; for
    // equal points it picks the later line, which is stacked over the earlier one. /mnt/a shares
    // only text with /mnt/a b and falls back to the root's ext4, while /mnt/a bc/z is not under
    // /mnt/a b.
    const std::pair<QString, QString> rows[] = {{"/mnt/a b/x/y.txt", "nfs4"},
                                                {"/mnt/a b", "nfs4"},
                                                {"/mnt/a bc/z", "tmpfs"},
                                                {"/mnt/a", "ext4"},
                                                {"/proc/1", "proc"}};
    for (const auto& [input, type] : rows) {
        const auto mount = qv::fsutil::mountHolding(input, table);
        ASSERT_TRUE(mount) << input.toStdString();
        EXPECT_EQ(mount->fsType, type) << input.toStdString();
    }
    // A relative path matches no mount.
    EXPECT_FALSE(qv::fsutil::mountHolding("mnt/a b", table));

    // driveTypeCode maps a type name to a drive code by this table; names outside it give 0.
    const std::pair<QString, qint32> codes[] = {{"ext4", 2}, {"overlay", 2},        {"vfat", 1},
                                                {"nfs4", 3}, {"iso9660", 4},        {"tmpfs", 5},
                                                {"proc", 0}, {"fuse.unheard-of", 0}};
    for (const auto& [type, code] : codes)
        EXPECT_EQ(qv::fsutil::driveTypeCode(type), code) << type.toStdString();
}

TEST_F(Fso, DrivesOfThisMachine) {
    qint32 type = -1;
    // Drive_Exist needs only a mount that holds the path, not the path itself, and writes that
    // mount's code into type; a relative path sets type to 0.
    EXPECT_TRUE(fso.Drive_Exist(path("not/yet/there"), type));
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 5);
    EXPECT_FALSE(fso.Drive_Exist("relative/x", type));
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(fso.Drive_Exist("", type));

    EXPECT_TRUE(fso.IsDriveReady("/"));
    EXPECT_TRUE(fso.IsDriveReady(dir.path()));
    EXPECT_FALSE(fso.IsDriveReady(""));
    EXPECT_FALSE(fso.IsDriveReady("x"));

    // Available_Drives includes the mount that holds the test folder, skips /proc and /sys, lists
    // no point twice (the set size equals the list size) and contains only folders.
    const QStringList drives = fso.Available_Drives();
    const auto tempMount = qv::fsutil::mountHolding(dir.path());
    ASSERT_TRUE(tempMount);
    EXPECT_TRUE(drives.contains(tempMount->mountPoint)) << drives.join(' ').toStdString();
    EXPECT_FALSE(drives.contains("/proc"));
    EXPECT_FALSE(drives.contains("/sys"));
    EXPECT_EQ(QSet<QString>(drives.begin(), drives.end()).size(), drives.size());
    for (const QString& drive : drives)
        EXPECT_TRUE(QFileInfo(drive).isDir()) << drive.toStdString();

    // used is total minus free; a blank path fails and zeroes all three outputs, and a relative
    // path also fails.
    double total = -1, free = -1, used = -1;
    ASSERT_TRUE(fso.Get_Disk_Space(dir.path(), total, free, used));
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);
    EXPECT_EQ(used, total - free);
    EXPECT_FALSE(fso.Get_Disk_Space("  ", total, free, used));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(used, 0);
    EXPECT_FALSE(fso.Get_Disk_Space("relative", total, free, used));
}

TEST_F(Fso, FileAndFolderExistence) {
    const QString data = file("data/a.txt");
    EXPECT_TRUE(fso.File_Exist(data));
    EXPECT_FALSE(fso.File_Exist(path("data")));  // a folder is no file
    EXPECT_FALSE(fso.File_Exist(path("data/missing.txt")));
    EXPECT_FALSE(fso.File_Exist("   "));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(path("data"));
    EXPECT_FALSE(fso.File_Exist("a.txt"));  // relative: no drive
    EXPECT_TRUE(fso.Folder_Exist("."));
    QDir::setCurrent(saved);
    if (QFile::exists("/proc/self/status")) {
        EXPECT_FALSE(fso.File_Exist("/proc/self/status"));  // a kernel view: no drive type
    }

    EXPECT_TRUE(fso.Folder_Exist(path("data")));
    // Folder_Exist trims spaces and accepts a trailing separator.
    EXPECT_TRUE(fso.Folder_Exist(" " + path("data/") + " "));
    EXPECT_TRUE(fso.Folder_Exist("/"));
    EXPECT_FALSE(fso.Folder_Exist(""));
    EXPECT_FALSE(fso.Folder_Exist(data));
    EXPECT_FALSE(fso.Folder_Exist(path("nothing")));
}

// Only the last level is created: a missing parent fails with ENOENT, and the box names the path
// with a trailing separator added.
TEST_F(Fso, CreateDirStructMakesOneLevel) {
    EXPECT_TRUE(fso.Create_Dir_Struct(path("one")));
    EXPECT_TRUE(QFileInfo(path("one")).isDir());
    EXPECT_TRUE(fso.Create_Dir_Struct(path("one/")));  // already there
    EXPECT_FALSE(fso.Create_Dir_Struct("  "));
    EXPECT_TRUE(ui.boxes().empty());

    EXPECT_FALSE(fso.Create_Dir_Struct(path("two/three")));
    EXPECT_FALSE(QFileInfo::exists(path("two")));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0], (BoxRecord{"Error: 2  " + errorText(ENOENT) +
                                            "\r\n\r\nAn error occured while trying to create " +
                                            path("two/three/"),
                                        BoxIcon::Information, platform::BoxButtons::Ok,
                                        platform::BoxAnswer::Ok, "Error creating folder"}));
}

TEST_F(Fso, IsThisRestrictedProbesAndLeavesNothing) {
    const QString writable = path("w");
    QDir().mkpath(writable);
    // A link planted under a guessable probe name is neither written through nor removed.
    const QString outside = file("outside.txt", "keep");
    link(outside, writable + "/_Test.$$$");
    // The folder counts as writable even though the probe name is already taken by a link.
    EXPECT_FALSE(fso.IsThisRestricted(writable));
    EXPECT_FALSE(fso.IsThisRestricted(writable + "/"));
    EXPECT_EQ(QDir(writable).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"_Test.$$$"});
    EXPECT_EQ(readBytes(outside), "keep");

    // An empty or missing path counts as restricted.
    EXPECT_TRUE(fso.IsThisRestricted(""));
    EXPECT_TRUE(fso.IsThisRestricted(path("missing")));
}

// root ignores permission bits, so only a non-root user sees the 0500 folder as restricted; the
// test folder is opened to 0755 so that user can reach shared.
TEST_F(Fso, IsThisRestrictedOnAReadOnlyFolder) {
    const QString shared = path("shared");
    QDir().mkpath(shared + "/writable");
    QDir().mkpath(shared + "/readonly");
    setMode(shared + "/readonly", 0500);
    ::chmod(local(dir.path()).c_str(), 0755);
    const auto restricted = testing_support::asUnprivileged(
        [&] {
            return !fso.IsThisRestricted(shared + "/writable") &&
                   fso.IsThisRestricted(shared + "/readonly");
        },
        shared);
    if (!restricted) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_TRUE(*restricted);
}

// Dates are written dd/MM/yyyy HH:mm:ss in local time. A 0444 file shows R, a name starting with a
// dot shows H, and every regular file here also shows A. A link shows Alias and reports its
// target's size.
TEST_F(Fso, GetFileInfoFillsTheRecord) {
    const QString data = file("docs/data.txt", "12345");
    const QDateTime accessed(QDate(2022, 1, 2), QTime(3, 4, 5));
    const QDateTime modified(QDate(2023, 3, 10), QTime(8, 9, 10));
    setTimes(data, accessed, modified);
    setMode(data, 0444);
    ASSERT_TRUE(fso.Get_FileInfo(data));
    const qv::FileRecord& r = fso.fileRecord();
    EXPECT_FALSE(r.Drive.isEmpty());
    EXPECT_TRUE(r.Path.startsWith(r.Drive));
    EXPECT_EQ(r.Path, data);
    EXPECT_EQ(r.ParentFolder, path("docs"));
    EXPECT_EQ(r.Size, "5");
    EXPECT_FALSE(r.Type.isEmpty());
    EXPECT_EQ(r.Extension, "txt");
    EXPECT_EQ(r.DateLastAccessed, "02/01/2022 03:04:05");
    EXPECT_EQ(r.DateLastModified, "10/03/2023 08:09:10");
    EXPECT_TRUE(QDateTime::fromString(r.DateCreated, "dd/MM/yyyy HH:mm:ss").isValid());
    EXPECT_EQ(r.Attributes, "RA");

    const std::pair<QString, QString> attributes[] = {{file(".hidden"), "HA"},
                                                      {file("plain.bin"), "A"}};
    for (const auto& [name, text] : attributes) {
        ASSERT_TRUE(fso.Get_FileInfo(name));
        EXPECT_EQ(fso.fileRecord().Attributes, text);
    }
    link(data, path("alias.txt"));
    ASSERT_TRUE(fso.Get_FileInfo(path("alias.txt")));
    EXPECT_EQ(fso.fileRecord().Attributes, "Alias");
    EXPECT_EQ(fso.fileRecord().Size, "5");

    // A failed call leaves the record from the last successful one exactly as it was.
    const qv::FileRecord before = fso.fileRecord();
    EXPECT_FALSE(fso.Get_FileInfo(path("docs")));  // a folder
    EXPECT_FALSE(fso.Get_FileInfo(path("docs/missing.txt")));
    EXPECT_FALSE(fso.Get_FileInfo(" "));
    EXPECT_EQ(fso.fileRecord(), before);
}

// ---- listings ----

class FsoListing : public Fso {
protected:
    void SetUp() override {
        Fso::SetUp();
        // Nine files, hidden and mixed-case names included, spread over root, two subfolders and a
        // deeper folder.
        for (const char* name :
             {"root/b.log", "root/a.LOG", "root/c.txt", "root/readme.txt", "root/.hidden.log",
              "root/sub1/d.log", "root/sub1/e.txt", "root/sub1/deep/f.Log", "root/sub2/g.log"})
            file(name);
        link(path("root"), path("root/sub2/loop"));         // a folder link is not entered
        link(path("root/b.log"), path("root/sub2/z.log"));  // a file link is a file
        root = path("root");
    }
    // Expected listing text: each name as a full path followed by ";", in the order given.
    QString list(std::initializer_list<const char*> names) const {
        QString text;
        for (const char* name : names) text += root + "/" + name + ";";
        return text;
    }
    QString root;
};

// With "*.*" or a pattern without a wildcard, Get_FileList returns every file of the folder in
// sorted order, hidden ones included, and neither changes Count nor emits File_Found.
TEST_F(FsoListing, AllFilesModeNeitherCountsNorSignals) {
    QSignalSpy found(&fso, &clsFSO::File_Found);
    const QString all = list({".hidden.log", "a.LOG", "b.log", "c.txt", "readme.txt"});
    EXPECT_EQ(fso.Get_FileList(root, false, "*.*"), all);
    EXPECT_EQ(fso.Get_FileList(root, false, "readme.txt"), all);  // a plain name lists all
    EXPECT_EQ(fso.Get_FileList(root + "/", false, "*.*"), all);
    EXPECT_EQ(fso.Count(), 0);
    EXPECT_EQ(found.count(), 0);
    // Recursion adds each subfolder's files after the folder's own; z.log, a link to a file, is
    // listed, while loop is not entered.
    EXPECT_EQ(
        fso.Get_FileList(root, true, "*.*"),
        all + list({"sub1/d.log", "sub1/e.txt", "sub1/deep/f.Log", "sub2/g.log", "sub2/z.log"}));
}

// A real pattern matches without regard to case. Each match emits File_Found with the running
// count and its path, and Count carries on across calls: 10 plus 7 matches gives 17, and the two
// .txt files then make 19.
TEST_F(FsoListing, FilterModeCountsAndSignalsEachMatchInOrder) {
    QSignalSpy found(&fso, &clsFSO::File_Found);
    fso.setCount(10);  // the listing adds to what is there
    const QString logs = fso.Get_FileList(root, true, "*.LOG");
    // A folder's own files come before those of its subfolders, at every depth.
    const QStringList expected = {".hidden.log",     "a.LOG",      "b.log",     "sub1/d.log",
                                  "sub1/deep/f.Log", "sub2/g.log", "sub2/z.log"};
    QString text;
    for (const QString& name : expected) text += root + "/" + name + ";";
    EXPECT_EQ(logs, text);
    EXPECT_EQ(fso.Count(), 17);
    ASSERT_EQ(found.count(), 7);
    for (int i = 0; i < 7; ++i) {
        // The first signal carries 11, the count after the first match is added to the preset 10.
        EXPECT_EQ(found[i][0].toDouble(), 11 + i);
        EXPECT_EQ(found[i][1].toString(), root + "/" + expected[i]);
    }
    EXPECT_EQ(fso.Get_FileList(root, false, "*.txt"), list({"c.txt", "readme.txt"}));
    EXPECT_EQ(fso.Count(), 19);
}

TEST_F(FsoListing, DirListAndMissingFolders) {
    // Subfolder paths are joined by ";" with none at the end; a folder without subfolders gives an
    // empty string.
    EXPECT_EQ(fso.Get_DirList(root), root + "/sub1;" + root + "/sub2");
    EXPECT_EQ(fso.Get_DirList(root + "/sub1/deep"), "");
    // Over a missing folder each of these calls throws FsoError carrying the errno and its system
    // text rather than returning a value.
    for (const std::function<void()>& call : std::initializer_list<std::function<void()>>{
             [&] { fso.Get_FileList(path("missing"), true, "*.*"); },
             [&] { fso.Get_DirList(path("missing")); },
             [&] { fso.TextSearch(path("missing"), "x"); }}) {
        try {
            call();
            ADD_FAILURE() << "no failure for a missing folder";
        } catch (const qv::FsoError& error) {
            EXPECT_EQ(error.number(), ENOENT);
            EXPECT_EQ(error.description(), errorText(ENOENT));
        }
    }
}

// TextSearch reads only the folder's own files, so sub/d.txt is never found, and compares without
// regard to case, accented letters in single-byte text included; with no match it returns "N/A"
// followed by an empty string.
TEST_F(Fso, TextSearchIgnoresCaseInTheFolderOnly) {
    file("s/a.txt", "Linha com erro aqui");
    file("s/b.txt", "nada");
    file("s/c.txt", "A\xC7\xC3O pendente");  // single-byte text: "AÇÃO"
    file("s/sub/d.txt", "erro");
    EXPECT_EQ(fso.TextSearch(path("s"), "ERRO"), QStringList{path("s/a.txt")});
    EXPECT_EQ(fso.TextSearch(path("s"), "ação"), QStringList{path("s/c.txt")});
    EXPECT_EQ(fso.TextSearch(path("s"), "xyz"), (QStringList{"N/A", ""}));
}

// In mode 1, Get_Totals sums the sizes of the matching files, returns the sum as decimal text and
// emits Total_Updated with the running total and the path of each file.
TEST_F(Fso, TotalsOfSizes) {
    const QString one = file("one/data.bin", QByteArray(1234, 'x'));
    QSignalSpy updated(&fso, &clsFSO::Total_Updated);
    EXPECT_EQ(fso.Get_Totals(path("one"), 1, "*.*", false), "1234");
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated[0][0].toDouble(), 1234);
    EXPECT_EQ(updated[0][1].toString(), one);

    // A name holding ";" is still one file.
    file("one/sub/a;b.log", "abc");
    file("one/sub/c.log", "de");
    QSignalSpy found(&fso, &clsFSO::File_Found);
    // 3 + 2 bytes make 5; with a real pattern each match also emits File_Found and advances Count.
    EXPECT_EQ(fso.Get_Totals(path("one"), 1, "*.log", true), "5");
    EXPECT_EQ(found.count(), 2);
    EXPECT_EQ(fso.Count(), 2);

    // Modes outside 1 to 4 give "0" without a box, and so does a blank folder.
    for (qint16 mode : {qint16(0), qint16(5), qint16(-1)})
        EXPECT_EQ(fso.Get_Totals(path("one"), mode, "*.*", false), "0") << mode;
    EXPECT_EQ(fso.Get_Totals("  ", 1, "*.*", false), "0");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(Fso, TotalsByDate) {
    const QString old = file("d/old.txt");
    const QString recent = file("d/sub/new.txt");
    setTimes(old, QDateTime(QDate(2019, 6, 1), QTime(23, 0)),
             QDateTime(QDate(2019, 6, 1), QTime(23, 0)));
    setTimes(recent, QDateTime(QDate(2023, 3, 10), QTime(7, 0)),
             QDateTime(QDate(2023, 3, 10), QTime(7, 0)));
    const QString tomorrow = QDate::currentDate().addDays(1).toString("dd/MM/yyyy");
    struct Row {
        qint16 mode;
        QString since;
        bool recurse;
        QString total;
    };
    // In modes 2, 3 and 4 every row counts files dated on or after the given day, which is parsed
    // day first with or without leading zeros. 1/6/2019 takes in the old file from late that day,
    // 02/06/2019 leaves only the 2023 one, and tomorrow leaves none. Without recursion the file in
    // sub is not seen. These modes never change Count.
    const Row rows[] = {
        {3, "01/01/2021", true, "1"}, {3, "1/6/2019", true, "2"},  // the same day counts
        {3, "02/06/2019", true, "1"}, {3, "01/01/2000", false, "1"}, {2, "10/03/2023", true, "1"},
        {2, "11/03/2023", true, "0"}, {4, "01/01/2000", true, "2"},  {4, tomorrow, true, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " " + row.since.toStdString());
        EXPECT_EQ(fso.Get_Totals(path("d"), row.mode, row.since, row.recurse), row.total);
    }
    EXPECT_EQ(fso.Count(), 0);
    EXPECT_TRUE(ui.boxes().empty());

    EXPECT_EQ(fso.Get_Totals(path("d"), 2, "31/02/2020", true), "0");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0], (BoxRecord{"An invalid date was passed.", BoxIcon::Information,
                                        platform::BoxButtons::Ok, platform::BoxAnswer::Ok,
                                        "Invalid date format"}));
}

// Over a missing folder Get_Totals returns "0" and shows a box built from the error and the
// current record. The File line is empty, but the size and dates come from the earlier
// Get_FileInfo, and the size takes the default locale's group separator: 1.234.567 in Brazilian
// Portuguese.
TEST_F(Fso, TotalsOverAMissingFolderShowTheLastRecord) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_TRUE(fso.Get_FileInfo(file("big.bin", QByteArray(1234567, 'x'))));
    const qv::FileRecord r = fso.fileRecord();
    EXPECT_EQ(fso.Get_Totals(path("missing"), 1, "*.*", true), "0");
    // The locale is restored before any assertion can end the test, so later tests never run with
    // it changed.
    QLocale::setDefault(saved);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text,
              "Error: 2  " + errorText(ENOENT) +
                  "\r\n\r\nFile: \r\nSize: 1.234.567\r\nCreated:  " + r.DateCreated +
                  "\r\nModified: " + r.DateLastModified + "\r\nAccessed: " + r.DateLastAccessed);
    EXPECT_EQ(ui.boxes()[0].icon, BoxIcon::Information);
    EXPECT_EQ(ui.boxes()[0].title, "Errors detected");
}

// ---- moves, copies and removal ----

TEST_F(Fso, MoveAndCopyKeepReadOnlyAndReplaceAReadOnlyTarget) {
    // Both operations replace a read-only target and leave it read-only, like the source.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QString source = file(move ? "m/source.txt" : "c/source.txt", "new");
        const QString target = file(move ? "m/target.txt" : "c/target.txt", "old");
        setMode(source, 0444);
        setMode(target, 0444);
        EXPECT_TRUE(move ? fso.Move_File(source, target) : fso.Copy_File(source, target));
        EXPECT_EQ(readBytes(target), "new");
        EXPECT_EQ(modeOf(target) & S_IWUSR, 0u);
        EXPECT_EQ(QFileInfo::exists(source), !move);
    }
    // A writable source makes the target writable.
    const QString source = file("w/source.txt", "w");
    const QString target = file("w/target.txt", "old");
    setMode(target, 0444);
    EXPECT_TRUE(fso.Copy_File(source, target));
    EXPECT_NE(modeOf(target) & S_IWUSR, 0u);
    // A link at the target is replaced, not written through.
    const QString outside = file("outside.txt", "keep");
    link(outside, path("w/linked.txt"));
    EXPECT_TRUE(fso.Copy_File(source, path("w/linked.txt")));
    EXPECT_EQ(readBytes(outside), "keep");
    EXPECT_FALSE(QFileInfo(path("w/linked.txt")).isSymLink());
    EXPECT_EQ(readBytes(path("w/linked.txt")), "w");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(Fso, MoveAndCopyFailuresShowTheirBoxes) {
    const QString target = file("t/target.txt", "keep");
    const QString missing = path("t/missing.txt");
    EXPECT_FALSE(fso.Move_File(missing, target));
    EXPECT_EQ(readBytes(target), "keep");  // nothing is removed before the source is known

    const QString source = file("t/source.txt", "data");
    const QString nowhere = path("nowhere/target.txt");
    EXPECT_FALSE(fso.Copy_File(source, nowhere));
    EXPECT_FALSE(fso.Copy_File(source, source));  // onto itself: the file stays
    EXPECT_EQ(readBytes(source), "data");

    // Three boxes: the failed move, the copy into a missing folder and the copy onto itself. Move
    // boxes use Information and "Errors detected", copy boxes Exclamation and "Error Detected".
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[0], (BoxRecord{"Error: 2  " + errorText(ENOENT) +
                                            "\r\n\r\nError while moving a file\r\n\r\nFROM: " +
                                            missing + "\r\nTO: " + target,
                                        BoxIcon::Information, platform::BoxButtons::Ok,
                                        platform::BoxAnswer::Ok, "Errors detected"}));
    EXPECT_EQ(ui.boxes()[1], (BoxRecord{"Error: 2  " + errorText(ENOENT) +
                                            "\r\n\r\nError while copying a file\r\n\r\nFROM: " +
                                            source + "\r\nTO: " + nowhere,
                                        BoxIcon::Exclamation, platform::BoxButtons::Ok,
                                        platform::BoxAnswer::Ok, "Error Detected"}));
    EXPECT_TRUE(ui.boxes()[2].text.contains("Error while copying a file"));

    // Moving a file onto its own name keeps it.
    EXPECT_TRUE(fso.Move_File(source, source));
    EXPECT_EQ(readBytes(source), "data");
}

class FsoDelTree : public Fso {
protected:
    // A tree with read-only files and folders and links that lead out of it.
    void SetUp() override {
        Fso::SetUp();
        tree = path("work/tree");
        outside = path("work/outside");
        file("work/outside/keep.txt", "keep");
        setMode(file("work/tree/a.txt"), 0444);
        file("work/tree/ro/deeper/c.txt");
        setMode(file("work/tree/ro/b.txt"), 0444);
        // Three links lead out of the tree, one from inside a read-only folder; removing them must
        // never follow them.
        link(outside, tree + "/linkdir");
        link(outside + "/keep.txt", tree + "/linkfile");
        link(outside, tree + "/ro/deeper/back");
        // The folders are made read-only last, deepest first, because nothing can be added to them
        // after that.
        setMode(tree + "/ro/deeper", 0555);
        setMode(tree + "/ro", 0555);
    }
    // The outside file keeps its bytes and the outside folder its owner's write bit, so nothing
    // reached through a link.
    void expectOutsideUntouched() const {
        EXPECT_EQ(readBytes(outside + "/keep.txt"), "keep");
        EXPECT_EQ(modeOf(outside) & S_IWUSR, S_IWUSR);
    }
    QString tree;
    QString outside;
};

TEST_F(FsoDelTree, RemovesReadOnlyEntriesAndNeverLeavesTheTree) {
    EXPECT_TRUE(fso.DelTree32(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    expectOutsideUntouched();
    EXPECT_TRUE(ui.boxes().empty());
}

// A non-root user cannot remove entries from a 0555 folder until that folder is made writable, so
// success here shows DelTree32 doing so; the test folder is opened to 0755 so that user can reach
// work.
TEST_F(FsoDelTree, RemovesReadOnlyEntriesAsAnOrdinaryUser) {
    ::chmod(local(dir.path()).c_str(), 0755);
    const auto removed = testing_support::asUnprivileged(
        [&] { return fso.DelTree32(tree + "/") && !QFileInfo::exists(tree); }, path("work"));
    if (!removed) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_TRUE(*removed);
    expectOutsideUntouched();
}

// A link given as the folder is removed as a link and its target is left alone. A missing path or
// a plain file fails, and each failure's errno and system text appear in its box.
TEST_F(FsoDelTree, ALinkNamedAsTheFolderGoesAlone) {
    link(outside, path("work/shortcut"));
    EXPECT_TRUE(fso.DelTree32(path("work/shortcut")));
    EXPECT_FALSE(QFileInfo(path("work/shortcut")).isSymLink());
    expectOutsideUntouched();

    const QString missing = path("work/missing");
    EXPECT_FALSE(fso.DelTree32(missing));
    EXPECT_FALSE(fso.DelTree32(outside + "/keep.txt"));  // a file is no folder
    expectOutsideUntouched();
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0], (BoxRecord{"Error: 2  " + errorText(ENOENT) +
                                            "\r\n\r\nError while deleting path \r\n" + missing,
                                        BoxIcon::Exclamation, platform::BoxButtons::Ok,
                                        platform::BoxAnswer::Ok, "Error Detected"}));
    EXPECT_EQ(ui.boxes()[1].text, QString("Error: %1  %2\r\n\r\nError while deleting path \r\n%3")
                                      .arg(ENOTDIR)
                                      .arg(errorText(ENOTDIR), outside + "/keep.txt"));
}

// ---- temporary names, files and folders ----

TEST_F(Fso, TemporaryNames) {
    // A length of 0 or less gives ""; otherwise the name is an underscore followed by length-1
    // characters drawn from digits and lower-case letters.
    EXPECT_EQ(fso.Create_Tmp_Name(0), "");
    EXPECT_EQ(fso.Create_Tmp_Name(-3), "");
    EXPECT_EQ(fso.Create_Tmp_Name(1), "_");
    const QRegularExpression rule("^_[0-9a-z]*$");
    const QString eight = fso.Create_Tmp_Name(8);
    EXPECT_EQ(eight.size(), 8);
    EXPECT_TRUE(rule.match(eight).hasMatch()) << eight.toStdString();

    // Drawn in one tight loop, within the same second: all different.
    QSet<QString> names;
    for (int i = 0; i < 1000; ++i) names.insert(fso.Create_Tmp_Name(8));
    EXPECT_EQ(names.size(), 1000);
    // And the characters of one long name spread over the whole range.
    const QString longName = fso.Create_Tmp_Name(2000);
    EXPECT_TRUE(rule.match(longName).hasMatch()) << longName.toStdString();
    EXPECT_GT(QSet<QChar>(longName.begin() + 1, longName.end()).size(), 30);
}

TEST_F(Fso, TemporaryFilesAndFolders) {
    QString folder = path("tf");
    QDir().mkpath(folder);
    // Each call creates an empty file named "_", three name characters, six more characters and
    // ".tmp" in the folder. The folder argument may be rewritten: a given folder stays as passed,
    // a blank one becomes TMPDIR with a trailing separator, and a missing one makes the call
    // return "".
    const QString first = fso.Create_Tmp_Filename(folder);
    const QString second = fso.Create_Tmp_Filename(folder);
    EXPECT_EQ(folder, path("tf"));
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder) +
                                       "/_[0-9a-z]{3}[^/]{6}\\.tmp$")
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        EXPECT_TRUE(QFileInfo(name).isFile());
        EXPECT_EQ(QFileInfo(name).size(), 0);
    }

    QString blank = "  ";
    const QString inTemp = fso.Create_Tmp_Filename(blank);
    EXPECT_EQ(blank, tmp + "/");
    EXPECT_EQ(QFileInfo(inTemp).absolutePath(), tmp);
    EXPECT_TRUE(QFileInfo(fso.Create_Tmp_Filename()).isFile());
    QString missing = path("no/such/folder");
    EXPECT_EQ(fso.Create_Tmp_Filename(missing), "");

    // Each call makes a 0700 folder under TMPDIR, named "_" plus seven characters, and returns it
    // with a trailing separator.
    const QString a = fso.Create_Tmp_Folder();
    const QString b = fso.Create_Tmp_Folder();
    EXPECT_NE(a, b);
    for (const QString& made : {a, b}) {
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(tmp) + "/_[0-9a-z]{7}/$")
                        .match(made)
                        .hasMatch())
            << made.toStdString();
        EXPECT_TRUE(QFileInfo(made).isDir());
        EXPECT_EQ(modeOf(made), 0700u);
    }
}

// BrowseForFolder opens a folder dialog through ui and returns the queued answer; with nothing
// queued the dialog counts as cancelled and gives "".
TEST_F(Fso, BrowseForFolderAsksTheFolderDialog) {
    ui.queueFileName("/srv/picked");
    EXPECT_EQ(fso.BrowseForFolder(nullptr, "Escolha a pasta"), "/srv/picked");
    EXPECT_EQ(fso.BrowseForFolder(), "");  // cancelled
    ASSERT_EQ(ui.dialogs().size(), 2u);
    EXPECT_EQ(ui.dialogs()[0].kind, "folder");
    EXPECT_EQ(ui.dialogs()[0].title, "Escolha a pasta");
}

}  // namespace
