/*
 * Tests a clip player that opens an animated file from disk and plays it only while it is shown
 * and auto-play is on. It also checks that unreadable, absent or empty file names fail to open and
 * show no picture. Each test writes its input into a QTemporaryDir, so the files are removed when
 * the test ends.
 */
#include "platform/animation/ClipPlayer.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An 8x8 clip of two frames, red then blue, 100 ms each, looping.
const unsigned char kClip[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x08, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b,
    0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00,
    0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0x02, 0x07, 0x84, 0x8f,
    0xa9, 0xcb, 0xed, 0x5d, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c,
    0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00,
    0x02, 0x07, 0x84, 0x8f, 0xa9, 0xcb, 0xed, 0x5d, 0x00, 0x00, 0x3b};

// The steps go shown and off, shown and on, hidden and on, shown and on, then shown and off again,
// and playback is expected only when the player is shown and auto-play is on.
TEST(ClipPlayer, PlaysOnlyWhileVisibleWithAutoPlayOn) {
    QTemporaryDir dir;
    const QString clip = dir.path() + "/clip.gif";
    testing_support::writeBytes(clip,
                                QByteArray(reinterpret_cast<const char*>(kClip), sizeof kClip));

    platform::ClipPlayer player;
    ASSERT_TRUE(player.open(clip));
    EXPECT_TRUE(player.hasClip());
    player.show();
    EXPECT_FALSE(player.isPlaying());  // auto-play is off
    player.setAutoPlay(true);
    EXPECT_TRUE(player.isPlaying());
    player.hide();
    EXPECT_FALSE(player.isPlaying());
    player.show();
    EXPECT_TRUE(player.isPlaying());
    player.setAutoPlay(false);
    EXPECT_FALSE(player.isPlaying());
}

TEST(ClipPlayer, AFileItCannotReadShowsNothingSilently) {
    QTemporaryDir dir;
    const QString garbage = dir.path() + "/clip.avi";
    testing_support::writeBytes(garbage, "RIFF\x10\0\0\0AVI LIST");
    // Three inputs are tried: a file whose content cannot be read as a clip, a path that does not
    // exist, and an empty name. Each must fail to open, yet fileName still returns the name that
    // was given.
    for (const QString& file : {garbage, dir.path() + "/absent.avi", QString()}) {
        platform::ClipPlayer player;
        // Auto-play is turned on before open, so the later show would start playback if any clip
        // had been loaded.
        player.setAutoPlay(true);
        EXPECT_FALSE(player.open(file));
        EXPECT_FALSE(player.hasClip());
        EXPECT_EQ(player.fileName(), file);
        player.show();
        EXPECT_FALSE(player.isPlaying());
        // A null pixmap means nothing is drawn after a failed open.
        EXPECT_TRUE(player.pixmap().isNull());
    }
}

}  // namespace
