/*
 * Checks the profile reader and writer against real files in temporary folders, and the
 * Windows-1252 conversion they rely on. The parameterised read cases cover the lookup rules. Names
 * match without regard to letter case. The first matching section and the first matching key win.
 * An absent file, section or key gives the default. The value is cut to fit the buffer size, and
 * the call returns the number of characters it copied. The parameterised write cases compare whole
 * files byte for byte after one writeString call. The single tests cover permissions, two
 * processes writing at once, a pipe or device in place of the file, and a writer killed part-way.
 * Every write is checked to leave the file whole and to leave no lock or other file behind.
 */
#include "platform/profile/ProfileFile.h"
#include "platform/profile/Windows1252.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::profile;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// The content "<no file>" is a marker: for that case the test creates no file, so the absent-file
// path is exercised.
struct ReadCase {
    const char* name;
    QByteArray content;  // empty name of file: no file at all
    const char* section;
    const char* key;
    // Buffer size passed to readString: a size of 100 returns at most 99 characters, and a size of
    // 1 returns none.
    int size;
    QString expected;
    // Expected return value: the count of characters placed in out, which is 4 when the default
    // "dflt" is returned.
    int copied;
};

// Lets gtest name a failing case by its name instead of dumping every field.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, ReadsFromRealFile) {
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("qv.ini");
    // Leaves the folder empty for the "<no file>" case so readString meets a missing file.
    if (c.content != "<no file>") writeBytes(file, c.content);
    QString out;
    EXPECT_EQ(readString(file, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                         QStringLiteral("dflt"), out, c.size),
              c.copied);
    EXPECT_EQ(out, c.expected);
}

// Longer than the 100-character buffer, so value_cut_to_buffer gets back only 99 of its 120 x's.
const QByteArray kLong120 = QByteArray(120, 'x');

// Cases worth tracing: in the Windows-1252 case, the file bytes E7, E1 and 80 read as ç, á and €,
// so "Olá €" counts 5. Only the first [S] is searched, so a key that exists only in a later [S]
// gives the default. "[T" has no closing bracket, so it is not a header and k=v still belongs to
// [S].
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"blanks_kept_for_caller", "[Conexao]\r\nBanco=  Access  \r\n", "Conexao", "Banco",
                 100, "  Access  ", 10},
        ReadCase{"absent_key", "[Conexao]\r\nBanco=Access\r\n", "Conexao", "Nome", 100, "dflt", 4},
        ReadCase{"absent_section", "[Conexao]\r\nBanco=Access\r\n", "Email", "Banco", 100, "dflt",
                 4},
        ReadCase{"absent_file", "<no file>", "Conexao", "Banco", 100, "dflt", 4},
        ReadCase{"value_cut_to_buffer", "[S]\r\nk=" + kLong120 + "\r\n", "S", "k", 100,
                 QString(99, 'x'), 99},
        ReadCase{"other_letter_case", "[CONEXAO]\r\nbAnCo=Oracle\r\n", "conexao", "BANCO", 100,
                 "Oracle", 6},
        ReadCase{"windows_1252_names_and_value",
                 "[Cabe\xE7"
                 "alho]\r\nChave=Ol\xE1 \x80\r\n",
                 "CABEÇALHO", "chave", 100, "Olá €", 5},
        ReadCase{"first_section_and_first_key_win", "[S]\r\nk=one\r\nK=two\r\n[s]\r\nk=three\r\n",
                 "S", "k", 100, "one", 3},
        ReadCase{"key_only_in_later_duplicate_section", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S", "k",
                 100, "dflt", 4},
        ReadCase{"blanks_around_names", "  [ S ]  \r\n  k  =v\r\n", "S", "k", 100, "v", 1},
        ReadCase{"lf_only_and_no_final_line_end", "[S]\nx=1\nk=last", "S", "k", 100, "last", 4},
        ReadCase{"comment_is_not_an_entry", "[S]\r\n;k=hidden\r\n", "S", ";k", 100, "dflt", 4},
        ReadCase{"entry_before_any_section_ignored", "k=loose\r\n[S]\r\n", "S", "k", 100, "dflt",
                 4},
        ReadCase{"header_without_bracket_is_not_a_section", "[S]\r\n[T\r\nk=v\r\n", "S", "k", 100,
                 "v", 1},
        ReadCase{"empty_value", "[S]\r\nk=\r\n", "S", "k", 100, "", 0},
        ReadCase{"size_one_copies_nothing", "[S]\r\nk=v\r\n", "S", "k", 1, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A value of nullopt removes the key. "<no file>" in before means no file is created first; in
// after it means the file must still not exist.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    std::optional<QString> value;
    QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, WritesExactBytes) {
    const WriteCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("qv.ini");
    if (c.before != "<no file>") writeBytes(file, c.before);
    // The write must report success in every case, including a removal that changes nothing.
    ASSERT_TRUE(writeString(file, QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value));
    if (c.after == "<no file>") {
        EXPECT_FALSE(QFile::exists(file));
    } else {
        EXPECT_EQ(readBytes(file), c.after);
    }
    // Whatever lock writeString takes must be gone once the call returns.
    EXPECT_FALSE(QFile::exists(file + ".lock"));
}

// Cases worth tracing: a replaced line is written back as "Nome=new" plus CR LF, using the key
// spelling from the file and dropping the blanks and tab around it, while every other line keeps
// its own bytes. A new key goes after the section's last non-blank line, ";note" here, so blank
// lines stay before the next header. ☃ has no Windows-1252 byte and is stored as '?'. The section
// name "A\r\n[B" becomes "A [B", which matches no header, so a new section is appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"new_file", "<no file>", "Erros", "k", QString("v"), "[Erros]\r\nk=v\r\n"},
        WriteCase{"section_appended_after_missing_line_end", "; top\r\n[A]\r\nx=1", "B", "k",
                  QString("v"), "; top\r\n[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"replaced_in_place_other_bytes_kept",
                  "; c\r\n[A]\n  Nome = old value\t\r\nz=9\r\n\r\n[B]\r\nNome=b\r\n", "a", "NOME",
                  QString("new"), "; c\r\n[A]\nNome=new\r\nz=9\r\n\r\n[B]\r\nNome=b\r\n"},
        WriteCase{"new_key_last_of_its_section_before_blank_lines",
                  "[A]\r\nx=1\r\n;note\r\n\r\n[B]\r\ny=2\r\n", "A", "k", QString("v"),
                  "[A]\r\nx=1\r\n;note\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"new_key_in_empty_section", "[A]\r\n[B]\r\n", "A", "k", QString("v"),
                  "[A]\r\nk=v\r\n[B]\r\n"},
        WriteCase{"removed_without_value", "[A]\r\nx=1\r\nk=v\r\ny=2\r\n", "A", "K", std::nullopt,
                  "[A]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"removing_absent_key_changes_nothing", "[A]\r\nx=1\r\n", "B", "k", std::nullopt,
                  "[A]\r\nx=1\r\n"},
        WriteCase{"removing_from_absent_file_creates_nothing", "<no file>", "A", "k", std::nullopt,
                  "<no file>"},
        WriteCase{"windows_1252_on_disk", "<no file>", "Cabeçalho", "Chave", QString("Ação € ☃"),
                  "[Cabe\xE7"
                  "alho]\r\nChave=A\xE7\xE3o \x80 ?\r\n"},
        // A line break never reaches the file: each CR, LF or CR LF is one blank.
        WriteCase{"line_breaks_in_a_value_become_blanks", "[Conexao]\r\nBanco=Access\r\n",
                  "Conexao", "Nome", QString("X\r\n[Conexao]\r\nBanco=Oracle\n\rZ\r"),
                  "[Conexao]\r\nBanco=Access\r\nNome=X [Conexao] Banco=Oracle  Z \r\n"},
        WriteCase{"line_breaks_in_a_replaced_value", "[A]\r\nk=old\r\n[B]\r\n", "A", "k",
                  QString("new\n[B]\nk=forged"), "[A]\r\nk=new [B] k=forged\r\n[B]\r\n"},
        WriteCase{"line_breaks_in_names", "[A]\r\nx=1\r\n", "A\r\n[B", "k\nz=forged", QString("v"),
                  "[A]\r\nx=1\r\n[A [B]\r\nk z=forged=v\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first write creates the file and section, and the second appends its key after Nome. The
// case-insensitive read returns 10 characters with both blanks kept.
TEST(ProfileFile, WriteThenReadGivesTheValueBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath("qv.ini");
    ASSERT_TRUE(writeString(file, "Conexao", "Nome", QString(" SERVIDOR ")));
    ASSERT_TRUE(writeString(file, "Conexao", "Banco", QString("Access")));
    QString out;
    EXPECT_EQ(readString(file, "conexao", "nome", {}, out, 100), 10);
    EXPECT_EQ(out, " SERVIDOR ");
    EXPECT_EQ(readBytes(file), "[Conexao]\r\nNome= SERVIDOR \r\nBanco=Access\r\n");
}

// A read-only file makes the write fail and leaves its bytes untouched. An empty path also fails,
// and so does a path through missing folders, which are not created.
TEST(ProfileFile, ReadOnlyFileOrFolderRefusesWrites) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ro.ini");
    writeBytes(file, "[A]\r\nk=v\r\n");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_FALSE(writeString(file, "A", "k", QString("changed")));
    EXPECT_EQ(readBytes(file), "[A]\r\nk=v\r\n");
    EXPECT_FALSE(writeString(QString(), "A", "k", QString("v")));
    EXPECT_FALSE(writeString(dir.filePath("missing/folder/x.ini"), "A", "k", QString("v")));
}

// A writable file in a folder its user may not write to (a shared installation) is written in
// place. Folder permissions bind an ordinary user only: under root the write runs as "nobody".
TEST(ProfileFile, WritableFileInReadOnlyFolderIsWrittenInPlace) {
    QTemporaryDir dir;
    const QString file = dir.filePath("qv.ini");
    writeBytes(file, "[Conexao]\r\nBanco=Access\r\n");
    // The owner keeps full rights, while others may only list and enter the folder, so the
    // unprivileged writer cannot create new files there.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther);
    // An empty optional means no unprivileged user was available, so the test is skipped rather
    // than failed.
    const auto written = testing_support::asUnprivileged(
        [&] { return writeString(file, "Conexao", "Nome", QString("SRV")); }, file);
    if (!written) GTEST_SKIP() << "no unprivileged user to write as";
    EXPECT_TRUE(*written);
    EXPECT_EQ(readBytes(file), "[Conexao]\r\nBanco=Access\r\nNome=SRV\r\n");
}

// The mode bits set before the write must be the same after it.
TEST(ProfileFile, KeepsPermissionsOfTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("p.ini");
    writeBytes(file, "[A]\r\n");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QFile::setPermissions(file, perms);
    ASSERT_TRUE(writeString(file, "A", "k", QString("v")));
    EXPECT_EQ(QFile::permissions(file), perms);
}

// Two processes write 500 distinct keys each into one file at the same time.
TEST(ProfileFile, ConcurrentWritersLoseNothing) {
    // Each writeString reads, changes and rewrites the whole file. Two unserialised processes
    // would overwrite each other's keys, and the final count of 1000 would fall short.
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.ini");
    constexpr int kKeys = 500;
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok &= writeString(file, QStringLiteral("W"), QStringLiteral("w%1_%2").arg(w).arg(i),
                                  QString::number(i));
            // _exit ends the child without running exit handlers, so the child does not flush or
            // tear down state it shares with the parent's test run.
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QByteArray bytes = readBytes(file);
    int found = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kKeys; ++i) {
            // Parses the final bytes directly. An absent key or a wrong value leaves found below 2
            // * kKeys.
            const auto v = findValue(bytes, "W", QStringLiteral("w%1_%2").arg(w).arg(i).toLatin1());
            found += v && *v == QByteArray::number(i);
        }
    EXPECT_EQ(found, 2 * kKeys);
}

// Damaged or odd files are read without a crash, and a write keeps every line it does not touch.
TEST(ProfileFile, BadBytesAreReadAndKept) {
    // The first entry gives its length explicitly so the bytes after each NUL are kept. The others
    // are a 1 MiB value, invalid UTF-8, a lone bracket, a header and a last line with no ending,
    // and lines whose names are empty.
    const QByteArray cases[] = {
        QByteArray("[S]\r\nk=a\0b\r\nx\0y=1\r\n", 19),
        "[S]\r\nbig=" + QByteArray(1 << 20, 'z') + "\r\n",
        "[S]\r\nu=\xC3\x28\xA0\xA1\xFF\xFE\x81\x8D\r\n",
        "[",
        "[S\r\nk=v",
        "\r\n\r\n]\r\n=\r\n[]\r\n=v\r\n",
    };
    for (const QByteArray& before : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath("bad.ini");
        writeBytes(file, before);
        QString out;
        // The result is ignored: this read only has to return without crashing.
        readString(file, "S", "k", {}, out, 100);
        ASSERT_TRUE(writeString(file, "Novo", "chave", QString("valor")));
        const QByteArray after = readBytes(file);
        // The new section must be appended after the untouched old bytes, even when the old text
        // has no final line end.
        ASSERT_TRUE(after.startsWith(before)) << before.left(40).toStdString();
        EXPECT_TRUE(after.endsWith("[Novo]\r\nchave=valor\r\n"));
        EXPECT_EQ(readString(file, "novo", "CHAVE", {}, out, 100), 5);
    }
}

// A pipe in place of the file (or any file that is not a regular file) fails at once, for a read
// (the default value) and for a write (false), instead of waiting for a writer that never comes.
TEST(ProfileFile, APipeInPlaceOfTheFileFailsAtOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath("qv.ini");
    // Opening a FIFO for reading blocks until a writer appears. Each call therefore runs in a
    // child with a 1000 ms limit, and an empty result means the limit ran out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
    const auto read = testing_support::inChildWithin(
        [&] {
            QString out;
            return readString(file, "Conexao", "Banco", "dflt", out, 100) == 4 && out == "dflt";
        },
        1000);
    ASSERT_TRUE(read.has_value()) << "the read waited";
    EXPECT_TRUE(*read);
    const auto write = testing_support::inChildWithin(
        [&] { return !writeString(file, "Conexao", "Nome", QString("SRV")); }, 1000);
    ASSERT_TRUE(write.has_value()) << "the write waited";
    EXPECT_TRUE(*write);
    // A character device fails alike (reading it would never end).
    EXPECT_FALSE(writeString("/dev/zero", "A", "k", QString("v")));
    QString out;
    EXPECT_EQ(readString("/dev/zero", "A", "k", "dflt", out, 100), 4);
}

// A writer killed at random moments leaves the file whole, old or new, and no other file in its
// folder.
TEST(ProfileFile, AKilledWriteLeavesTheFileWholeAndNothingElse) {
    QTemporaryDir dir;
    const QString file = dir.filePath("qv.ini");
    // Large enough that a write takes a while.
    QByteArray base = "[Conexao]\r\nBanco=Access\r\n[Dados]\r\n";
    for (int i = 0; i < 2000; ++i) base += "chave" + QByteArray::number(i) + "=valor\r\n";
    const QByteArray one = withValue(base, "Conexao", "Nome", QByteArrayView("um"));
    const QByteArray two = withValue(base, "Conexao", "Nome", QByteArrayView("dois"));
    writeBytes(file, one);
    QString failure;
    const int held = testing_support::killAtRandom(
        [&] {
            // first starts false, so the first write stores "dois" and changes the file away from
            // one; the loop then alternates for good.
            for (bool first = false;; first = !first)
                writeString(file, "Conexao", "Nome", QString(first ? "um" : "dois"));
        },
        [&] {
            const QByteArray now = readBytes(file);
            if (now != one && now != two) failure = "the file is neither the old nor the new one";
            const QStringList names = QDir(dir.path())
                                          .entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
            // Any lock or temporary file left by a killed writer shows up here.
            if (names != QStringList{"qv.ini"}) failure = "in the folder: " + names.join(' ');
            return failure.isEmpty();
        },
        300, 4000);
    // killAtRandom must return 300, its first count argument; otherwise the first recorded failure
    // is printed.
    EXPECT_EQ(held, 300) << failure.toStdString();
}

// All 256 bytes must survive a trip through QString, including bytes with no character of their
// own in the code page.
TEST(Windows1252, RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(platform::toWindows1252(platform::fromWindows1252(all)), all);
    EXPECT_EQ(platform::fromWindows1252("\x80\x9F\xE7"), QString::fromUtf8("€Ÿç"));
}

}  // namespace
