/*
 * Fixes the scale between twips and pixels, 15 to 1 in both directions, and the byte order of
 * packed colour numbers, by comparing results with literal values.
 */
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>

namespace {

TEST(Twips, FifteenTwipsMakeAPixel) {
    // Rounding goes to the nearest pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and gives 1.
    // Truncation would turn -8 into 0.
    struct {
        int twips, pixels;
    } cases[] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {22, 1}, {23, 2}, {11115, 741}, {7995, 533}, {-15, -1}, {-8, -1}};
    for (const auto& c : cases) EXPECT_EQ(forms::twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(forms::pixelsToTwips(741), 11115);
    EXPECT_EQ(forms::twipsRect(120, 240, 3000, 1500), QRect(8, 16, 200, 100));
}

TEST(Twips, OldColourValuesAreBlueGreenRed) {
    EXPECT_EQ(forms::colorFromBgr(0x808080), QColor(128, 128, 128));
    // Blue sits in the highest byte, so C0 there gives blue 192.
    EXPECT_EQ(forms::colorFromBgr(0xC00000), QColor(0, 0, 192));
    EXPECT_EQ(forms::colorFromBgr(0xC0C000), QColor(0, 192, 192));
    EXPECT_EQ(forms::colorFromBgr(0x0000FFFF), QColor(255, 255, 0));
    EXPECT_EQ(forms::colorFromBgr(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(forms::modeColor(core::Mode::Zova), QColor(128, 128, 128));
    EXPECT_EQ(forms::modeColor(core::Mode::Zova2), QColor(0, 0, 192));
    EXPECT_EQ(forms::modeColor(core::Mode::DersBasari), QColor(0, 192, 192));
}

}  // namespace
