// What the results window remembers, read back from a real settings file, and how its columns
// share a width.

#include "selector/windows/ResultsLayout.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using brelux::fitColumns;
using brelux::readResultsLayout;
using brelux::ResultsLayout;

// The widest columns shrink first, toward a shared width, but never below their own entry in
// least. For 400 the 90 pixels too many come off the 300 column alone (210). For 280, 210 must go:
// cutting both wide columns to 90 would put the second under its minimum of 100, so it stops there
// and the fourth takes the rest (80). For 401 with 300 and 290 the two meet at 150.5: 151 to the
// earlier column, 150 to the later.
TEST(ResultsLayout, TheWidestColumnsGiveWayFirst) {
    // Per-column minimums that add up to 200, the point below which no case narrows anything
    // further.
    const std::vector<int> least{60, 100, 20, 20};
    const struct {
        const char* what;
        std::vector<int> natural;
        int available;
        std::vector<int> expected;
    } cases[] = {
        {"all fit", {80, 300, 20, 90}, 1000, {80, 300, 20, 90}},
        {"exactly", {80, 300, 20, 90}, 490, {80, 300, 20, 90}},
        {"narrower than designed", {10, 50, 5, 5}, 1000, {60, 100, 20, 20}},
        {"the widest alone gives way", {80, 300, 20, 90}, 400, {80, 210, 20, 90}},
        {"then the next widest with it", {80, 300, 20, 90}, 280, {80, 100, 20, 80}},
        {"held back evenly, the pixel left over to the first",
         {80, 300, 20, 290},
         401,
         {80, 151, 20, 150}},
        {"no room beyond the minimums", {80, 300, 20, 90}, 200, {60, 100, 20, 20}},
        {"less than the minimums", {80, 300, 20, 90}, 50, {60, 100, 20, 20}},
    };
    // Every case runs against the same minimums, and the case's name is printed beside any
    // mismatch.
    for (const auto& c : cases) {
        const std::vector<int> widths = fitColumns(least, c.natural, c.available);
        EXPECT_EQ(widths, c.expected) << c.what;
    }
}

// Works on a real settings file in a temporary directory, so reads and writes go through the same
// file format the program uses.
class RememberedLayout : public ::testing::Test {
protected:
    // Puts the given lines under a [ResultsWindow] group header in the store's Brelux file, so
    // each case is read from exactly those lines.
    void write(const QByteArray& group) {
        testing_support::writeBytes(store.filePath("Brelux"), "[ResultsWindow]\n" + group);
    }

    QTemporaryDir dir;
    // Declared after dir, so members are built in that order and dir's path already exists when
    // the store is made from it.
    platform::SettingsStore store{dir.path()};
};

// A fresh store holds no geometry. A layout with geometry but no columns reads back with an empty
// width list rather than a made-up one, and a negative left edge survives the round trip.
TEST_F(RememberedLayout, WrittenThenReadBack) {
    // The 3 is the column count the reader accepts; other tests show that any other number of
    // widths is dropped.
    EXPECT_FALSE(readResultsLayout(store, 3).geometry);
    ResultsLayout layout;
    layout.geometry = QRect(-20, 40, 900, 420);
    ASSERT_TRUE(brelux::writeResultsLayout(store, layout));
    ResultsLayout read = readResultsLayout(store, 3);
    EXPECT_EQ(read.geometry, layout.geometry);
    EXPECT_TRUE(read.columnWidths.empty());

    layout.columnWidths = {67, 400, 5};
    ASSERT_TRUE(brelux::writeResultsLayout(store, layout));
    read = readResultsLayout(store, 3);
    EXPECT_EQ(read.geometry, layout.geometry);
    EXPECT_EQ(read.columnWidths, layout.columnWidths);
    // Checks the on-disk form as well: the widths go on one line, separated by single spaces.
    EXPECT_TRUE(
        testing_support::readBytes(store.filePath("Brelux")).contains("ColumnWidths=67 400 5"));
}

// A value that is not a plausible number leaves out its part, never the rest.
TEST_F(RememberedLayout, ImplausibleValuesAreLeftOut) {
    // geometry says whether a rectangle is expected. The cases show that all four keys must be
    // present with a plausible positive size, that the column list must have exactly three
    // non-negative numbers, and that one part being rejected leaves the other intact.
    const struct {
        const char* what;
        QByteArray group;
        bool geometry;
        std::vector<int> columns;
    } cases[] = {
        {"all there", "Left=1\nTop=2\nWidth=3\nHeight=4\nColumnWidths=5 6 7\n", true, {5, 6, 7}},
        {"a word", "Left=um\nTop=2\nWidth=3\nHeight=4\nColumnWidths=5 6 7\n", false, {5, 6, 7}},
        {"no height", "Left=1\nTop=2\nWidth=3\nColumnWidths=5 6 7\n", false, {5, 6, 7}},
        {"zero width", "Left=1\nTop=2\nWidth=0\nHeight=4\n", false, {}},
        {"huge", "Left=1\nTop=2\nWidth=3\nHeight=99999999999\n", false, {}},
        {"a column too few", "Left=1\nTop=2\nWidth=3\nHeight=4\nColumnWidths=5 6\n", true, {}},
        {"a column too many", "Left=1\nTop=2\nWidth=3\nHeight=4\nColumnWidths=5 6 7 8\n", true, {}},
        {"a negative column", "Left=1\nTop=2\nWidth=3\nHeight=4\nColumnWidths=5 -6 7\n", true, {}},
        {"blanks around",
         "Left= -1 \nTop=2\nWidth=3\nHeight=4\nColumnWidths=  5  6 7 \n",
         true,
         {5, 6, 7}},
    };
    // Each case rewrites the group before reading it, so no case sees values left over from an
    // earlier one.
    for (const auto& c : cases) {
        write(c.group);
        const ResultsLayout read = readResultsLayout(store, 3);
        EXPECT_EQ(read.geometry.has_value(), c.geometry) << c.what;
        EXPECT_EQ(read.columnWidths, c.columns) << c.what;
    }
}

}  // namespace
