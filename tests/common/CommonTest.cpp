#include "common/AccessMode.h"
#include "common/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

TEST(AccessMode, ThreeModesAndNothingElse) {
    EXPECT_EQ(accessMode(0), (AccessMode{CursorType::Dynamic, LockType::Optimistic}));
    EXPECT_EQ(accessMode(1), (AccessMode{CursorType::Static, LockType::ReadOnly}));
    EXPECT_EQ(accessMode(2), (AccessMode{CursorType::Dynamic, LockType::Pessimistic}));
    EXPECT_EQ(int(accessMode(1)->cursor), 3);
    EXPECT_EQ(int(accessMode(2)->lock), 2);
    for (int mode : {-1, 3, 5}) EXPECT_FALSE(accessMode(mode)) << mode;
}

TEST(WindowPlacement, CentresAndRaisesHalvingTowardZero) {
    // 1024x768 pixels at 96 dpi is 15360x11520 twips.
    EXPECT_EQ(placementTwips(15360, 11520, 5000, 3000), QPoint(5180, 3260));
    EXPECT_EQ(placementTwips(15361, 11521, 5000, 3000), QPoint(5180, 3260));
    // Taller than the room above the centre: a negative top, halved toward zero.
    EXPECT_EQ(placementTwips(1000, 1000, 3001, 1001), QPoint(-1000, -1000));
    EXPECT_EQ(twipsToPixels(1440, 96.0), 96);
    EXPECT_EQ(pixelsToTwips(96, 96.0), 1440);
    EXPECT_EQ(twipsToPixels(100, 96.0), 7);
}

}  // namespace
