/*
 * Checks the settings that ResetScreenSettings writes into the shared g_ScreenSettings. One reset
 * feeds all the checks: sampled cells of the colour, sound slot and text scale tables, then the
 * single control values. A failing table cell is reported by its row and column.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/globals.h"
#include "data/screen_settings.h"

TEST(ScreenSettings, ResetWritesEveryTableAndControlValue) {
    // A cell that the reset skipped would still hold 0xA5 bytes, so even an expected zero proves
    // that it was written.
    std::memset(&g_ScreenSettings, 0xA5, sizeof(g_ScreenSettings));
    ASSERT_TRUE(g_Globals.ResetScreenSettings());
    const ScreenSettings& s = g_ScreenSettings;

    struct Colour {
        int row, column;
        ArgbColour value;
    };
    for (const Colour& c : {Colour{0, 0, 0}, Colour{3, 7, 0}, Colour{14, 8, 0}, Colour{5, 9, 0},
                            Colour{0, kButtonDisabledColour, 0x10FFFFFF}, Colour{9, 11, 0x00FFFFFF},
                            Colour{14, kButtonNormalColour, 0x90FFFFFF}, Colour{14, 13, 0}, Colour{7, 19, 0}}) {
        EXPECT_EQ(s.colours[c.row][c.column], c.value) << c.row << "," << c.column;
    }

    struct Sound {
        int row, column, slot;
    };
    for (const Sound& c : {Sound{0, 0, 0}, Sound{4, kButtonClickSound, 0}, Sound{14, 2, 0}, Sound{1, 3, 13},
                           Sound{1, 4, 13}, Sound{10, kListClickSound, 0}, Sound{10, 6, 13},
                           Sound{6, kRightAnswerSound, 1}, Sound{14, kWrongAnswerSound, 3}}) {
        EXPECT_EQ(s.soundSlots[c.row][c.column], c.slot) << c.row << "," << c.column;
    }

    struct Scale {
        int row, column;
        float value;
    };
    // Neighbouring cells guard against a shifted index: column 0 is 1.5 in row 1 but 1.0 in rows 0
    // and 2, and row 1 has 1.2 in column 30 but 1.0 in column 29.
    for (const Scale& c : {Scale{1, 0, 1.5f}, Scale{0, 0, 1.0f}, Scale{2, 0, 1.0f}, Scale{0, 30, 1.2f},
                           Scale{1, 30, 1.2f}, Scale{14, 30, 1.2f}, Scale{1, 29, 1.0f}, Scale{14, 53, 1.0f},
                           Scale{8, kLabelScaleFirst, 1.0f}}) {
        EXPECT_EQ(s.textScales[c.row][c.column], c.value) << c.row << "," << c.column;
    }

    EXPECT_EQ(s.nListKeyRepeatMs, 150);
    EXPECT_EQ(s.fCaptionSpacing, 0.01f);
    EXPECT_EQ(s.nCursorBlinkMs, 500);
    EXPECT_EQ(s.nSpareValue, 75);
}
