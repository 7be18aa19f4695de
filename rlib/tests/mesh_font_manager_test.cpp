// The letter meshes: glyph numbering over the lesson, the files each glyph reads, measuring and the space.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/wide_text.h"
#include "platform/mesh/x_mesh.h"
#include "platform/sys/record_file.h"
#include "rlib/mesh_font_manager.h"
#include "tests/support/temp_install_dir.h"

namespace {

// A letter mesh file: a box from x = left to left + width, y 0 to height.
void WriteLetter(int index, float left, float width, float height) {
    mesh::MeshData data;
    data.materials.push_back(mesh::Material{});
    const float min[3] = {left, 0, -0.2f}, max[3] = {left + width, height, 0};
    mesh::AppendBox(data, min, max);
    const std::string text = mesh::WriteXText(data);
    const std::string path = "text/font." + std::to_string(index);
    ASSERT_TRUE(sys::WriteRecordFile(path.c_str(), text.data(), text.size()));
}

class MeshFontManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Globals.InitPaths();
        g_Globals.SetFontFolders("");  // the letter-mesh folder, text/
        std::memset(&g_LessonData, 0, sizeof g_LessonData);
        fonts = std::make_unique<CMeshFontManager>();
    }
    void SetPhrase(int i, const char16_t* english, const char16_t* foreign) {
        WideCopy(g_LessonData.szEnglish[i], kEnglishTextWidth, english);
        WideCopy(g_LessonData.phrases[i].szText, kPhraseTextWidth, foreign);
        g_LessonData.nPhraseCount = std::max(g_LessonData.nPhraseCount, i + 1);
    }

    testing_support::TempInstallDir dir;
    std::unique_ptr<CMeshFontManager> fonts;
};

TEST_F(MeshFontManagerTest, NumbersCharactersInOrderOfFirstAppearance) {
    SetPhrase(0, u"ab", u"ba c");
    WideCopy(g_LessonData.szKeyRows[0], kKeyRowWidth, u"qa");
    fonts->BuildGlyphs();
    const std::pair<char16_t, int> expected[] = {{u'a', 0}, {u'b', 1}, {u'c', 2}, {u'q', 3},
                                                 {u'_', 4}, {u'*', 5}, {u' ', 6}};
    for (auto [c, index] : expected) EXPECT_EQ(fonts->GetGlyphIndex(c), index) << char(c);
    EXPECT_EQ(fonts->GetGlyphCount(), 7);
    EXPECT_FALSE(fonts->HasAccents());
    EXPECT_FALSE(fonts->HasGlyph(u'z'));
}

TEST_F(MeshFontManagerTest, MeasuresWithTheFilesAndSkipsAMissingOne) {
    SetPhrase(0, u"AbX", u"");
    WriteLetter(0, 0.1f, 0.6f, 0.7f);  // A
    WriteLetter(1, 0.0f, 0.5f, 1.0f);  // b
    // No file for X (index 2): it keeps its number but has no mesh.
    fonts->BuildGlyphs();
    ASSERT_TRUE(fonts->HasGlyph(u'X'));
    float min[3], max[3];
    // Size 1.0 is copy 10: three times the base in x and y, z unchanged.
    EXPECT_EQ(fonts->MeasureText(u"Ab", min, max, 1.0f, 1.0f, 1.0f), 2);
    EXPECT_NEAR(min[0], 0.3f, 1e-5f);
    EXPECT_NEAR(max[0], 2.1f + 1.5f, 1e-5f);  // A's right edge, then b's max x
    EXPECT_NEAR(max[1], 3.0f, 1e-5f);
    EXPECT_NEAR(min[2], -0.2f, 1e-6f);
    float withX[3], withXMax[3];
    fonts->MeasureText(u"AXb", withX, withXMax, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(withXMax[0], max[0], 1e-5f);
    // The advance is the right edge plus the left bearing; copy 0 is flat.
    EXPECT_NEAR(fonts->GetCharAdvance(u'A', 0.4f, 0, 0), 1.2f * (0.7f + 0.1f), 1e-5f);
    EXPECT_EQ(fonts->GetCharAdvance(u'A', 0.05f, 0, 0), 0.0f);
    EXPECT_EQ(fonts->GetCharAdvance(u'X', 1.0f, 0, 0), 0.0f);
}

TEST_F(MeshFontManagerTest, TheSpaceIsHalfOfTheCapitalA) {
    SetPhrase(0, u"A", u"");
    WriteLetter(0, 0.1f, 0.6f, 0.7f);
    fonts->BuildGlyphs();
    EXPECT_NEAR(fonts->GetCharAdvance(u' ', 1.0f, 0, 0), (2.1f + 0.3f) / 2, 1e-5f);
    float min[3], max[3];
    fonts->MeasureText(u"   ", min, max, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(max[0], 1.05f * 3, 1e-5f);  // the first space's box, widened by half A's max x twice
}

TEST_F(MeshFontManagerTest, MeasuringBeforeAnyGlyphExistsGivesAnEmptyBox) {
    float min[3] = {9, 9, 9}, max[3] = {9, 9, 9};
    EXPECT_EQ(fonts->MeasureText(u"hola", min, max, 0.4f, 0.4f, 0.4f), 4);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(min[c], 0);
        EXPECT_EQ(max[c], 0);
    }
}

TEST_F(MeshFontManagerTest, CharactersPastTheTableGetNoGlyphAndTheSpaceStaysInside) {
    std::u16string many;
    for (char16_t c = 0x100; c < 0x100 + 300; ++c) many.push_back(c);
    for (int i = 0; i < 4; ++i) SetPhrase(i, many.substr(75 * i, 75).c_str(), u"");
    fonts->BuildGlyphs();
    EXPECT_EQ(fonts->GetGlyphIndex(0x100 + 254), 254);
    EXPECT_FALSE(fonts->HasGlyph(0x100 + 255));
    EXPECT_FALSE(fonts->HasGlyph(0x100 + 299));
    EXPECT_EQ(fonts->GetGlyphIndex(u' '), 255);
}

}  // namespace
