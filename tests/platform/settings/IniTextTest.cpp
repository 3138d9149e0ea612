// The settings file's text against Qt's own QSettings (IniFormat), the reader of module programs
// that read the store through Qt: what one writes, the other reads back the same.

#include "platform/settings/IniText.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::ini::sectionValues;
using platform::ini::withValues;
using testing_support::readBytes;
using testing_support::writeBytes;

// Texts that need quotes, escapes or marks in the file.
const QStringList kAwkwardValues =
    QStringList{"",
                "ana",
                ",",
                " ",
                "a;b",
                "=x",
                "@at",
                "@@two",
                "jo\u00e3o",
                "back\\slash",
                "\"quoted\"",
                "tab\there",
                "two\nlines",
                "cr\rlf",
                " lead",
                "trail ",
                "\t",
                "a,b, c",
                "\u00ff\u0100",
                "\U0001F600 smile",
                "#hash",
                ";semi",
                "[section]",
                "x\u0007y",
                "\\x41",
                "%41",
                "@String(x)",
                "@Invalid()",
                "dd/MM/yyyy",
                "Provider=SQLite;Data Source={a;b}"} +
    QStringList{QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("1f")};

// Every awkward value is written through the store, then read back with QSettings on the same file
// and must match exactly. A section name holding a slash and blanks must also survive. So must a
// section named "general", which QSettings has to find as General/k.
TEST(IniText, QSettingsReadsWhatTheStoreWrites) {
    QTemporaryDir dir;
    platform::SettingsStore store(dir.path());
    for (qsizetype i = 0; i < kAwkwardValues.size(); ++i)
        ASSERT_TRUE(store.setValue("App", "Geral", QString("k%1").arg(i), kAwkwardValues[i]));
    ASSERT_TRUE(store.setValue("App", "Seção 2/x", "chave com espaço/e barra", "v"));
    ASSERT_TRUE(store.setValue("App", "general", "k", "in a section named general"));

    QSettings qt(store.filePath("App"), QSettings::IniFormat);
    for (qsizetype i = 0; i < kAwkwardValues.size(); ++i) {
        SCOPED_TRACE(kAwkwardValues[i].toStdString());
        EXPECT_EQ(qt.value(QString("Geral/k%1").arg(i)).toString(), kAwkwardValues[i]);
    }
    EXPECT_EQ(qt.value("Seção 2/x/chave com espaço/e barra").toString(), "v");
    EXPECT_EQ(qt.value("General/k").toString(), "in a section named general");
}

// The reverse direction: QSettings writes the file and the store reads it. QSettings keeps the
// top-level key in its general section, which the store reads under an empty section name. Its
// list and rect values read as empty texts rather than being absent, and 42 reads as "42".
TEST(IniText, TheStoreReadsWhatQSettingsWrites) {
    QTemporaryDir dir;
    const QString file = dir.filePath("App.ini");
    {
        QSettings qt(file, QSettings::IniFormat);
        qt.setValue("toplevel", "in [General]");
        for (qsizetype i = 0; i < kAwkwardValues.size(); ++i)
            qt.setValue(QString("Geral/k%1").arg(i), kAwkwardValues[i]);
        qt.setValue("Seção 2/chave/sub", "v");
        qt.setValue("Geral/list", QStringList{"a", "b"});
        qt.setValue("Geral/number", 42);
        qt.setValue("Geral/rect", QRect(1, 2, 3, 4));
    }
    platform::SettingsStore store(dir.path());
    const QHash<QString, QString> geral = store.values("App", "Geral");
    for (qsizetype i = 0; i < kAwkwardValues.size(); ++i) {
        SCOPED_TRACE(kAwkwardValues[i].toStdString());
        EXPECT_EQ(geral.value(QString("k%1").arg(i), "<absent>"), kAwkwardValues[i]);
    }
    EXPECT_EQ(geral.value("number"), "42");
    EXPECT_EQ(geral.value("list", "<absent>"), "") << "a list is not a text";
    EXPECT_EQ(geral.value("rect", "<absent>"), "");
    // QSettings splits "Seção 2/chave/sub" at the first slash, so the store finds section "Seção
    // 2" and key "chave/sub".
    EXPECT_EQ(store.value("App", "Seção 2", "chave/sub"), "v");
    EXPECT_EQ(store.value("App", "", "toplevel"), "in [General]");
}

// Files as people and other programs leave them: each row is the file, the key asked for in
// section "Geral", and the text it reads as (as QSettings reads it too).
TEST(IniText, HandWrittenFiles) {
    struct Case {
        const char* file;
        const char* key;
        const char* expected;  // nullptr: absent
    };
    const Case cases[] = {
        {"[Geral]\nusuario=ana\n", "usuario", "ana"},
        {"[Geral]\r\nusuario = ana  \r\n", "usuario", "ana"},
        {"[geral]\nusuario=ana\n", "usuario", nullptr},  // names match with their letter case
        {"[Geral]\nUsuario=ana\n", "usuario", nullptr},
        {"[Geral]\nusuario=ana\nusuario=bia\n", "usuario", "bia"},
        {"[Geral]\nusuario=ana\n[Outra]\nx=1\n[Geral]\nusuario=bia\n", "usuario", "bia"},
        {"; comment\n[Geral]\n;usuario=ana\nusuario=bia ; trailing comment\n", "usuario", "bia"},
        {"[Geral]\nusuario=\"a;b\" \n", "usuario", "a;b"},
        {"[Geral]\nusuario=\"two\nlines\"\nsenha=x\n", "usuario", "two\nlines"},
        {"[Geral]\nusuario=carried \\\nover\n", "usuario", "carried over"},
        {"[Geral]\nusuario=\\x41\\101\\u\n", "usuario", "AA"},
        {"\xEF\xBB\xBF[Geral]\nusuario=ana\n", "usuario", "ana"},
        {"[Geral]\nusu%E1rio=ana\n", "usuário", "ana"},
        {"[Geral]\nusuario\n", "usuario", nullptr},
        {"[Geral\nusuario=ana\n", "usuario", "ana"},  // a header without its bracket
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Parses the text in memory. The same bytes are then written to disk only to check that
        // QSettings agrees on whether the key is present.
        const QHash<QString, QString> values = sectionValues(c.file, "Geral");
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(values.contains(key), c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(values.value(key), QString::fromUtf8(c.expected));
        }
        writeBytes(dir.filePath("f.ini"), c.file);
        QSettings qt(dir.filePath("f.ini"), QSettings::IniFormat);
        EXPECT_EQ(qt.contains("Geral/" + key), c.expected != nullptr) << "QSettings disagrees";
    }
}

// A write changes the entries it writes and nothing else.
TEST(IniText, AWriteKeepsEveryOtherByte) {
    const QByteArray before =
        "; kept comment\r\n[Geral]\r\nusuario = ana\r\nlista=a, b\r\n\r\n[Outra]\r\nx=1\r\n";
    // The replaced line keeps its " = " spacing. The new entry is inserted before the CR LF that
    // ended the section's last entry: "lista" gets an LF, and that CR LF now ends "novo=n".
    EXPECT_EQ(withValues(before, "Geral", {{"usuario", "bia"}, {"novo", "n"}}),
              "; kept comment\r\n[Geral]\r\nusuario = bia\r\nlista=a, b\nnovo=n\r\n\r\n"
              "[Outra]\r\nx=1\r\n");
    // A new section goes at the end, each of its lines starting with an LF.
    EXPECT_EQ(withValues(before, "Nova", {{"k", "v"}}), before + "\n[Nova]\nk=v\n");
    // With no existing text and the key given twice in one call, the last value is written, as a
    // single line.
    EXPECT_EQ(withValues("", "Geral", {{"k", "1"}, {"k", "2"}}), "[Geral]\nk=2\n");
    // Text with no final line end still has k filled in place and j added after it.
    EXPECT_EQ(withValues("[Geral]\nk=", "Geral", {{"k", "1"}, {"j", "2"}}), "[Geral]\nk=1\nj=2\n");
    // Of a key written twice, the last counts: that one is replaced.
    EXPECT_EQ(withValues("[Geral]\nk=1\nk=2\n", "Geral", {{"k", "3"}}), "[Geral]\nk=1\nk=3\n");
}

}  // namespace
