/*
 * Checks conversion between stored colour numbers and QColor: the low byte is red, the next green
 * and the third blue. Values with the top byte set name system colours, which resolve to fixed
 * desktop defaults.
 */
#include "platform/colors.h"

#include <gtest/gtest.h>

TEST(Colors, StoredValuesAreBlueGreenRed) {
    EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x00800080), QColor(128, 0, 128));
    EXPECT_EQ(ToQColor(0x02123456), QColor(0x56, 0x34, 0x12));  // palette-relative form
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412);
    EXPECT_EQ(FromQColor(ToQColor(0x00ABCDEF)), 0x00ABCDEF);
}

TEST(Colors, SystemColoursMapToDesktopDefaults) {
    struct Case { std::uint32_t value; QColor rgb; };
    for (const Case& c : {Case{0xFF00000F, QColor(240, 240, 240)},   // button face
                          Case{0xFF000005, QColor(255, 255, 255)},   // window
                          Case{0xFF000008, QColor(0, 0, 0)},         // window text
                          Case{0xFF000018, QColor(255, 255, 225)},   // info background
                          Case{0xFF0000FF, QColor(0, 0, 0)}}) {      // unknown index
        // TColor is signed, so the unsigned values are cast; 0xFF00000F becomes -16777201, the
        // number clBtnFace is compared with below.
        EXPECT_EQ(ToQColor(static_cast<TColor>(c.value)), c.rgb) << std::hex << c.value;
    }
    EXPECT_EQ(ToQColor(clBtnFace), QColor(240, 240, 240));
    EXPECT_EQ(clBtnFace, -16777201);  // as "color" stores it in decimal
}
