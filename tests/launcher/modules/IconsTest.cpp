// The main window's pictures from the icon theme: the size shown, decoded once, and the standard
// icons where the theme or a picture is missing.

#include "launcher/modules/Modules.h"
#include "launcher/modules/frmMain2.h"
#include "platform/buttonbar/ButtonBar.h"
#include "platform/buttonbar/ClickableLabel.h"
#include "platform/widgets/IconTheme.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Comparisons go through premultiplied ARGB32, so a picture read from a file and one taken from an
// icon's pixmap compare pixel by pixel whatever format each was decoded in.
QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Asks the icon for a square pixmap of the given side, so a test reads the picture at exactly the
// size shown and can sample its centre.
QImage picture(const QIcon& icon, int size) {
    return premultiplied(icon.pixmap(size, size).toImage());
}

// A theme of our own in the user's data folder ($XDG_DATA_HOME, a temporary folder in the tests),
// each picture a square of one colour.
struct TestTheme {
    // Name that platform::IconTheme is given below; the theme lives in an icons folder of that
    // name under the user data location.
    static constexpr const char* kName = "qv-test-theme";

    TestTheme() {
        // The index gives sizes for four folders, with 24x24@2 at Scale=2, so its pictures are 48
        // pixels; "unlisted" has no section giving it a size.
        root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/icons/" +
               kName;
        testing_support::writeBytes(root + "/index.theme",
                                    "[Icon Theme]\r\n"
                                    "Name=Test\r\n"
                                    "Directories=16x16/actions,32x32/actions,64x64/apps,"
                                    "24x24@2/apps,unlisted\r\n"
                                    "\r\n[16x16/actions]\r\nSize=16\r\nType=Fixed\r\n"
                                    "\r\n[32x32/actions]\r\nSize=32\r\n"
                                    "\r\n[64x64/apps]\r\nSize=64\r\n"
                                    "\r\n[24x24@2/apps]\r\nSize=24\r\nScale=2\r\n");
    }
    // Removes the whole theme folder so that no picture from one test is found by the next.
    ~TestTheme() { QDir(root).removeRecursively(); }

    // Writes a pixels-square PNG of a single colour, creating the folder first, and returns the
    // path the theme is expected to report for it.
    QString add(const QString& folder, const QString& name, int pixels, QColor colour) {
        QImage image(pixels, pixels, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = root + "/" + folder + "/" + name + ".png";
        QDir().mkpath(root + "/" + folder);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(image.save(path, "png"));
        return path;
    }

    QString root;
};

// "exact" exists at 16, 32 and 64, and only the 32 file is red; "larger" exists at 64 and at 24@2
// (48 pixels); "smaller" exists only at 16, below the 32 asked for.
TEST(IconTheme, TakesTheSizeShownElseTheNearestLargerElseASmallerOne) {
    TestTheme theme;
    theme.add("16x16/actions", "exact", 16, Qt::blue);
    const QString exact = theme.add("32x32/actions", "exact", 32, Qt::red);
    theme.add("64x64/apps", "exact", 64, Qt::green);
    theme.add("64x64/apps", "larger", 64, Qt::green);
    const QString nearest = theme.add("24x24@2/apps", "larger", 48, Qt::yellow);
    const QString smaller = theme.add("16x16/actions", "smaller", 16, Qt::blue);
    // A folder that the index does not list, or a picture that is not PNG, is not found.
    theme.add("unlisted", "elsewhere", 32, Qt::red);
    // An SVG placed in a folder the index does list, to show that only PNG files count.
    testing_support::writeBytes(theme.root + "/32x32/actions/vector.svg", "<svg/>");

    platform::IconTheme icons(TestTheme::kName);
    ASSERT_TRUE(icons.isAvailable());
    struct Case {
        const char* name;
        QString file;
        QColor colour;
    };
    const Case cases[] = {
        {"exact", exact, Qt::red},
        {"larger", nearest, Qt::yellow},  // 24x24 at scale 2: 48 pixels, nearer than 64
        {"smaller", smaller, Qt::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(icons.filePath(c.name, 32), c.file);
        const QIcon icon = icons.icon(c.name, 32, QStyle::SP_FileIcon);
        // One size, decoded at the size shown.
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        // Each candidate file has its own colour, so the centre pixel shows which file was
        // decoded; for "exact", red means the 32 file and not the 16 (blue) or 64 (green) one.
        EXPECT_EQ(picture(icon, 32).pixelColor(16, 16), c.colour);
    }
    EXPECT_EQ(icons.filePath("elsewhere", 32), "");
    EXPECT_EQ(icons.filePath("vector", 32), "");
    // A name that climbs out of the theme folder with ".." does not resolve, even though the file
    // it points at exists.
    EXPECT_EQ(icons.filePath("../32x32/actions/exact", 32), "");
}

TEST(IconTheme, DecodesEachPictureOnce) {
    TestTheme theme;
    const QString file = theme.add("32x32/actions", "once", 32, Qt::red);
    platform::IconTheme icons(TestTheme::kName);
    const QIcon first = icons.icon("once", 32, QStyle::SP_FileIcon);
    // The file is deleted between the two calls, so the second icon can only come from what the
    // first call kept.
    ASSERT_TRUE(QFile::remove(file));
    const QIcon again = icons.icon("once", 32, QStyle::SP_FileIcon);
    // Same cacheKey and a still-red pixel show the second call returned the icon already decoded,
    // not a fresh read of the now-missing file.
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(picture(again, 32).pixelColor(0, 0), QColor(Qt::red));
}

TEST(IconTheme, StandardIconWhereTheThemeOrThePictureIsMissing) {
    TestTheme theme;
    // The style's own icon for the fallback passed as the third argument, decoded at the same size
    // for a direct image comparison.
    const QImage standard =
        picture(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton), 32);
    platform::IconTheme missingTheme("no-such-theme");
    platform::IconTheme present(TestTheme::kName);
    EXPECT_FALSE(missingTheme.isAvailable());
    EXPECT_TRUE(present.isAvailable());
    // Covers both fallbacks: a theme that is not found at all and a name that is absent from a
    // theme that is present.
    for (platform::IconTheme* icons : {&missingTheme, &present}) {
        SCOPED_TRACE(icons->name().toStdString());
        EXPECT_EQ(picture(icons->icon("no-such-picture", 32, QStyle::SP_DialogSaveButton), 32),
                  standard);
    }
    // A file that is not a picture.
    testing_support::writeBytes(theme.root + "/32x32/actions/broken.png", "not a picture");
    // A file that cannot be decoded falls back to the standard icon just as a missing one does.
    EXPECT_EQ(picture(present.icon("broken", 32, QStyle::SP_DialogSaveButton), 32), standard);
}

// Every picture of the main window is in the theme that the project installs, at the size shown,
// and the window shows that very picture.
TEST(MainWindowIcons, EveryPictureIsInTheInstalledTheme) {
    platform::IconTheme icons(qv::kIconTheme.toString());
    // Outside CI a missing theme only skips the test; under CI it fails, so the check cannot be
    // silently lost there.
    if (!icons.isAvailable()) {
        if (testing_support::underCi()) FAIL() << "the icon theme is not installed";
        GTEST_SKIP() << "the icon theme is not installed (scripts/install-packages.sh test)";
    }
    testing_support::LauncherTestContext t;
    qv::frmMain2 window(t.ctx, {});
    for (const qv::MenuEntry& entry : qv::kMenu) {
        SCOPED_TRACE(entry.caption.toString().toStdString());
        const bool bar = entry.at.kind == qv::EntryPoint::Bar;
        // Bar entries are checked at kBarIconSize and every other entry at kPanelIconSize.
        const int size = bar ? qv::kBarIconSize : qv::kPanelIconSize;
        const QString file = icons.filePath(entry.icon.toString(), size);
        ASSERT_FALSE(file.isEmpty()) << entry.icon.toString().toStdString();
        // The file's own size must equal the size shown, so the window never has to scale the
        // picture.
        EXPECT_EQ(QImage(file).size(), QSize(size, size));
        if (bar) {
            // Buttons are found by the entry's bar index into jbbBotoes and by its group and item
            // numbers within that bar.
            const QToolButton* button =
                window.jbbBotoes[size_t(entry.at.bar)]->itemButton(entry.at.group, entry.at.item);
            EXPECT_EQ(picture(button->icon(), size), premultiplied(QImage(file)));
        }
    }
    // The panel's pictures come with its first showing.
    window.MostraFinanceiro(true);
    for (int i = 0; i < qv::kFinancialElements; ++i) {
        const QString file =
            icons.filePath(qv::moduleOfPanel(i).icon.toString(), qv::kPanelIconSize);
        EXPECT_EQ(premultiplied(window.imgFinanc[size_t(i)]->pixmap().toImage()),
                  premultiplied(QImage(file)));
    }
}

}  // namespace
