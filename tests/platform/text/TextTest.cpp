/*
 * Checks platform::oneLine on QString and byte input against one shared table, and
 * platform::isWordChar on sample characters. In the table, CR LF counts as one line end, while a
 * lone CR, a lone LF, or LF followed by CR counts as one end each.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

namespace {

// `name` is streamed into the failure message so the failing row can be identified.
struct OneLineCase {
    const char* name;
    const char* text;
    const char* expected;
};

// Every kind of line end is one blank, in text and in bytes alike; other characters stay.
TEST(Text, OneLineMakesEachLineEndOneBlank) {
    // Tracing "a\r\r\nb": the first CR is a lone end and CR LF is a second end, so the result is
    // "a", two blanks, then "b".
    const OneLineCase cases[] = {
        {"no line end", "a b\tc", "a b\tc"},
        {"CR LF", "a\r\nb", "a b"},
        {"lone LF", "a\nb", "a b"},
        {"lone CR", "a\rb", "a b"},
        {"LF CR is two ends", "a\n\rb", "a  b"},
        {"ends at the edges stay blanks", "\r\nab\r", " ab "},
        {"CR CR LF", "a\r\r\nb", "a  b"},
        {"empty", "", ""},
    };
    for (const OneLineCase& c : cases) {
        EXPECT_EQ(platform::oneLine(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.name;
        EXPECT_EQ(platform::oneLine(QByteArrayView(c.text)), QByteArray(c.expected)) << c.name;
    }
    // Bytes above 127 (Windows-1252 text) pass unchanged.
    EXPECT_EQ(platform::oneLine(QByteArrayView("\xe7\xe3o\r\n\x80")), QByteArray("\xe7\xe3o \x80"));
}

TEST(Text, WordCharactersAreLettersDigitsAndUnderscore) {
    // Accented letters count as word characters alongside ASCII letters, digits and underscore.
    for (const QChar c : QStringLiteral("aZ09_çÃ"))
        EXPECT_TRUE(platform::isWordChar(c)) << QString(c).toStdString();
    // Blanks, tabs, quotes and punctuation do not.
    for (const QChar c : QStringLiteral(" ;=.-'\"$\t"))
        EXPECT_FALSE(platform::isWordChar(c)) << QString(c).toStdString();
}

}  // namespace
