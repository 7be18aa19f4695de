// The records of the 3D text lines and their setters.
#include "mindmap/text3d_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the line records through their setters alone, without a device or InitManager. SetText
// cuts the text to the record's length and returns centring, cursor, continuation and colours to
// zero, but leaves the position. So a caller sets the text first and its options afterwards.
TEST(Text3DLinesTest, SetTextCutsAt40CharactersAndStartsTheLineAfresh) {
    CText3DManager text;
    text.SetCentred(2, true, 0.3f);
    text.SetCursor(2, true, 1);
    text.SetContinuation(2, true);
    text.SetCharColour(2, 5, 0);
    text.SetPosition(2, 1.0f, 2.0f, 3.0f);
    const std::u16string longText(55, u'a');
    ASSERT_TRUE(text.SetText(2, longText.c_str()));
    const Text3DLine& line = *text.GetLine(2);
    EXPECT_EQ(line.nLength, kText3DLineLength);
    EXPECT_EQ(std::u16string(line.szText), longText.substr(0, kText3DLineLength));
    EXPECT_EQ(line.bCentred, 0);
    EXPECT_EQ(line.bCursorShown, 0);
    EXPECT_EQ(line.bContinued, 0);
    EXPECT_EQ(line.fCentreOffset, 0.0f);
    for (int32_t state : line.nColourState) EXPECT_EQ(state, 0);
    float x = 0, y = 0, z = 0;
    text.GetPosition(2, &x, &y, &z);  // the position stays
    EXPECT_EQ(x + y + z, 6.0f);
}

// Index 0 stands for the whole line, so the states go from 2, 2, 2 to 2, 3, 2.
TEST(Text3DLinesTest, CharColourIndexZeroSetsTheWholeLine) {
    CText3DManager text;
    text.SetText(0, u"abc");
    text.SetCharColour(0, 2, 0);
    text.SetCharColour(0, 3, 1);
    const Text3DLine& line = *text.GetLine(0);
    EXPECT_EQ(line.nColourState[0], 2);
    EXPECT_EQ(line.nColourState[1], 3);
    EXPECT_EQ(line.nColourState[2], 2);
}

TEST(Text3DLinesTest, IndexesOutsideTheLinesChangeNothing) {
    CText3DManager text;
    // These are the nearest indexes outside either end of the lines.
    for (int line : {-1, kText3DLineCount}) {
        EXPECT_FALSE(text.SetText(line, u"x"));
        EXPECT_EQ(text.GetLine(line), nullptr);
        EXPECT_FALSE(text.IsLineHit(line));
        text.SetCharColour(line, 1, 0);
    }
    // The colour array has an entry at kText3DLineLength, read below, so one more is the first
    // index past it.
    text.SetCharColour(0, 1, kText3DLineLength + 1);  // past the record
    for (int line = 0; line < kText3DLineCount; ++line) EXPECT_EQ(text.GetLine(line)->nLength, 0);
    EXPECT_EQ(text.GetLine(0)->nColourState[kText3DLineLength], 0);
}

}  // namespace
