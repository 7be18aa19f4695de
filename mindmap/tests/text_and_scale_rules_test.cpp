// The rules of texts and scales: trimming and the phrase flag of a text mesh, the word clamp and the shape
// range, and the size index of the letter meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "mindmap/shape_object.h"
#include "mindmap/text_mesh.h"
#include "mindmap/word_object.h"
#include "rlib/mesh_font_manager.h"

namespace {

// Checks rules that turn one input into one stored or computed value, mostly as tables: a struct
// holds the input and the expected result, and a parameterised test runs once for each row. Text
// is trimmed and flagged by the text mesh, word scales are clamped, shape scales are accepted or
// refused, and letter sizes become an index. The scale and size tables include values that are not
// a number, which must still give a defined answer.
struct TrimCase {
    const char16_t* text;
    const char16_t* stored;
    bool phrase;
};

class TextMeshTrimTest : public ::testing::TestWithParam<TrimCase> {};

INSTANTIATE_TEST_SUITE_P(Texts, TextMeshTrimTest,
                         ::testing::Values(TrimCase{u"casa", u"casa", false},
                                           TrimCase{u"casa  \t\r\n", u"casa", false},
                                           TrimCase{u"buenos d\u00edas", u"buenos d\u00edas", true},
                                           TrimCase{u"buenos d\u00edas \n", u"buenos d\u00edas", true},
                                           TrimCase{u" ", u" ", true},  // the first character stays
                                           TrimCase{u"\t\t", u"\t", false},
                                           TrimCase{u"", u"", false}));

// Trimming stops at the first character, so two tabs become one. The flag looks for a space in
// what is left: a lone space counts as a phrase, a lone tab does not, and a space that was trimmed
// off the end has no say.
TEST_P(TextMeshTrimTest, CutsTrailingWhiteSpaceAndFlagsInnerSpaces) {
    CTextMesh mesh;
    ASSERT_TRUE(mesh.Create(GetParam().text, 0, 0, 0));
    EXPECT_EQ(std::u16string(mesh.GetText()), std::u16string(GetParam().stored));
    EXPECT_EQ(mesh.IsPhrase(), GetParam().phrase);
}

TEST(TextMesh, KeepsAtMostAHundredCharacters) {
    const std::u16string longText(150, u'a');
    CTextMesh mesh;
    mesh.Create(longText.c_str(), 0, 0, 0);
    EXPECT_EQ(std::u16string(mesh.GetText()), std::u16string(100, u'a'));
}

struct ClampCase {
    float value;
    float clamped;
};

class WordScaleTest : public ::testing::TestWithParam<ClampCase> {};

// A value that is not a number fails ordinary comparisons and could slip through a clamp
// unchanged; here it must come out as the lower limit, 0.1. Infinity comes out as the upper limit,
// 1.0.
INSTANTIATE_TEST_SUITE_P(Values, WordScaleTest,
                         ::testing::Values(ClampCase{0.05f, 0.1f}, ClampCase{0.1f, 0.1f}, ClampCase{0.4f, 0.4f},
                                           ClampCase{1.0f, 1.0f}, ClampCase{1.5f, 1.0f}, ClampCase{-3, 0.1f},
                                           ClampCase{std::numeric_limits<float>::quiet_NaN(), 0.1f},
                                           ClampCase{std::numeric_limits<float>::infinity(), 1.0f}));

TEST_P(WordScaleTest, ClampsIntoTheWordRange) { EXPECT_EQ(CWordObject::ClampScale(GetParam().value), GetParam().clamped); }

TEST(WordScale, ClampingIsOptional) {
    Float3 position{0, 0, 30}, alternate{}, scale{0.4f, 0.4f, 0.4f};
    uint8_t used = 1;
    ArgbColour colours[2] = {};
    // The row holds pointers to the locals above, so the word writes straight into them and they
    // must outlive it.
    const SceneObjectRow row{&position, &alternate, &scale, &used, colours};
    CWordObject word;
    word.Create(0, row, u"uno", u"one");
    // With the last argument false the values are stored as given, even outside 0.1 to 1.0.
    word.SetScale(0, 0.05f, 1.5f, 0.3f, false);
    EXPECT_EQ(scale.x, 0.05f);
    EXPECT_EQ(scale.y, 1.5f);
    word.SetScale(1, 0.05f, 1.5f, 0.3f, true);  // either side writes the one scale of the row
    EXPECT_EQ(scale.x, 0.1f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 0.3f);
}

struct ShapeScaleCase {
    float x, y, z;
    bool accepted;
};

class ShapeScaleTest : public ::testing::TestWithParam<ShapeScaleCase> {};

// Shapes differ from words in that a bad scale is refused, not clamped, and one bad axis is
// enough. 0.02 and 1 are accepted, 0.01 and 1.2 are not.
INSTANTIATE_TEST_SUITE_P(
    Values, ShapeScaleTest,
    ::testing::Values(ShapeScaleCase{0.02f, 0.02f, 0.02f, true}, ShapeScaleCase{1, 1, 1, true},
                      ShapeScaleCase{0.5f, 0.5f, 0.5f, true}, ShapeScaleCase{0.01f, 0.5f, 0.5f, false},
                      ShapeScaleCase{0.5f, 1.2f, 0.5f, false}, ShapeScaleCase{0.5f, 0.5f, 0, false},
                      ShapeScaleCase{std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f, false}));

TEST_P(ShapeScaleTest, RefusesValuesOutsideTheShapeRange) {
    const ShapeScaleCase& c = GetParam();
    EXPECT_EQ(CShapeObject::IsScaleAccepted(c.x, c.y, c.z), c.accepted);
}

struct SizeCase {
    float size;
    int index;
};

class LetterSizeIndexTest : public ::testing::TestWithParam<SizeCase> {};

INSTANTIATE_TEST_SUITE_P(Sizes, LetterSizeIndexTest,
                         ::testing::Values(SizeCase{0.05f, 0}, SizeCase{0.1f, 1}, SizeCase{0.4f, 4},
                                           SizeCase{0.6f, 6}, SizeCase{0.7f, 6}, SizeCase{0.8f, 8},
                                           SizeCase{0.9f, 8}, SizeCase{1.0f, 10}, SizeCase{1.5f, 10},
                                           SizeCase{-1, 0}, SizeCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_P(LetterSizeIndexTest, TruncatesTheFloatSizeTimesTenInDoublePrecision) {
    EXPECT_EQ(CMeshFontManager::SizeIndex(GetParam().size), GetParam().index);
}

}  // namespace
