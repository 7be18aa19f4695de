// Models read back from their copies: size normalisation, the display copy at the shape's scale, and the
// copies that are damaged, empty, binary, too large or missing.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "mindmap/shape_object.h"
#include "mindmap/tests/scene_test_support.h"
#include "mindmap/x_file_mesh.h"
#include "tests/support/temp_install_dir.h"

namespace {

using namespace scene_test;

// Writes box models as copies in an installation folder, loads them by name, and checks either the
// size of the box that comes out or the refusal. Meshes are loaded directly for the size and name
// rules, and through a shape for the display scale and the damaged copies. A shape works on
// position, scale and flag variables handed over by address, so the tests keep these as locals and
// can read a changed scale back. The model has to be written before Create, which does the
// loading.
struct NormalisationCase {
    float width;      // x extent of the model file
    float loadedWidth;  // x extent after loading, at the display scale 0.5
};

class SizeNormalisationTest : public ::testing::TestWithParam<NormalisationCase> {
protected:
    InstallDir dir;
};

// Widths up to 10 are multiplied by five and larger ones become 20: 4 gives 20 and 10 gives 50,
// but 10.5 drops back to 20. The pair 10 and 10.5 pins the edge between the two rules. Width 0
// must still load, with a finite factor.
INSTANTIATE_TEST_SUITE_P(Widths, SizeNormalisationTest,
                         ::testing::Values(NormalisationCase{40, 20}, NormalisationCase{4, 20},
                                           NormalisationCase{10, 50}, NormalisationCase{10.5f, 20},
                                           NormalisationCase{1, 5}, NormalisationCase{0, 0}));

TEST_P(SizeNormalisationTest, WideModelsBecomeTwentyAndOthersFiveTimesTheirWidth) {
    const float w = GetParam().width;
    // Height 2 and depth 1 follow the same factor.
    ASSERT_TRUE(WriteBoxModel("m.x", -w / 2, -1, 0, w / 2, 1, 1));
    CXFileMesh mesh;
    ASSERT_TRUE(mesh.Create(u"m", 0, 0, 0));
    gfx::Vec3 min, max;
    mesh.GetBounds(&min, &max);
    EXPECT_NEAR(max.x - min.x, GetParam().loadedWidth, 1e-4f);
    // This is the whole factor from file size to loaded size. At width 4 it has to be 5, so the
    // height of 2 becomes 10 and the depth of 1 becomes 5.
    const float factor = 2 * CXFileMesh::NormalisationFactor(w);
    EXPECT_NEAR(max.y - min.y, 2 * factor, 1e-4f);
    EXPECT_NEAR(max.z - min.z, factor, 1e-4f);
    EXPECT_EQ(mesh.GetMaterialCount(), 1u);
}

class ModelMeshTest : public ::testing::Test {
protected:
    InstallDir dir;
};

TEST_F(ModelMeshTest, TheDisplayCopyFollowsTheShapesScale) {
    ASSERT_TRUE(WriteBoxModel("cube.x", -1, -1, -1, 1, 1, 1));  // 2 wide: normalised to 10
    Float3 position{0, 0, 30}, alternate{}, scale{0, 0, 0};
    uint8_t used = 1;
    ArgbColour colours[2] = {};
    CShapeObject shape;
    ASSERT_TRUE(shape.Create(3, {&position, &alternate, &scale, &used, colours}, u"cube", u""));
    EXPECT_EQ(shape.GetType(), kSceneObjectShape);
    EXPECT_TRUE(shape.IsCreated(0));
    EXPECT_EQ(std::u16string(shape.GetName0()), u"cube");
    gfx::Vec3 min, max;
    shape.GetBounds(1, &min, &max);  // either side gives the model's box
    EXPECT_NEAR(max.x - min.x, 10, 1e-4f);

    shape.SetScale(0, 1, 1, 1, true);
    shape.GetBounds(0, &min, &max);
    EXPECT_NEAR(max.x - min.x, 20, 1e-4f);
    // The new scale is written through the pointer given to Create, so the caller's row follows
    // the shape.
    EXPECT_EQ(scale.x, 1.0f);
    // If accepted, 0.01 would give a width of 0.2 and 1.2 a width of 24; staying at 20 shows that
    // a refused scale leaves the previous one in force.
    for (float refused : {0.01f, 1.2f}) {
        shape.SetScale(0, refused, refused, refused, true);
        shape.GetBounds(0, &min, &max);
        EXPECT_NEAR(max.x - min.x, 20, 1e-4f) << refused;
    }
    // At scale 1 the box is 20 in x and y, so 0.25 gives 5 and 0.5 gives 10. The unequal values
    // show that each axis is scaled on its own.
    shape.SetScaleAlways(0, 0.25f, 0.5f, 0.5f, true);
    shape.GetBounds(0, &min, &max);
    EXPECT_NEAR(max.x - min.x, 5, 1e-4f);
    EXPECT_NEAR(max.y - min.y, 10, 1e-4f);
}

// The extension is added to whatever name is given, so cube.x is refused although that very file
// exists. Callers pass the bare name.
TEST_F(ModelMeshTest, AMeshNameWithItsExtensionIsLookedForWithASecondOne) {
    ASSERT_TRUE(WriteBoxModel("cube.x", -1, -1, -1, 1, 1, 1));
    CXFileMesh mesh;
    EXPECT_FALSE(mesh.Create(u"cube.x", 0, 0, 0));
    EXPECT_FALSE(mesh.IsLoaded());
}

struct BadModelCase {
    const char* name;
    std::string bytes;  // written as the copy (exchanged like a real one unless raw)
    bool raw;
};

std::string NotANumberModelText() {
    mesh::MeshData data;
    data.materials.push_back(mesh::Material{});
    const float min[3] = {-1, -1, -1}, max[3] = {1, 1, 1};
    mesh::AppendBox(data, min, max);
    // Only this coordinate is spoilt, after the box is built, so the rest of the text stays well
    // formed and the refusal must come from the number.
    data.vertices[0].position[0] = std::numeric_limits<float>::quiet_NaN();
    return mesh::WriteXText(data);
}

void PrintTo(const BadModelCase& c, std::ostream* os) { *os << c.name; }

class BadModelTest : public ::testing::TestWithParam<BadModelCase> {
protected:
    InstallDir dir;
};

// The binary case passes its length, 16 header characters plus 5 bytes, because the string would
// otherwise end at the zero byte. NotExchanged holds a good model written raw, so only its stored
// form is wrong. TooLarge is one byte over the limit.
INSTANTIATE_TEST_SUITE_P(
    Copies, BadModelTest,
    ::testing::Values(
        BadModelCase{"Empty", "", true},
        BadModelCase{"Binary", std::string("xof 0303bin 0032\x01\x02\x03\x00\xff", 21), false},
        BadModelCase{"Truncated", BoxModelText(-1, -1, -1, 1, 1, 1).substr(0, 200), false},
        BadModelCase{"NotExchanged", BoxModelText(-1, -1, -1, 1, 1, 1), true},
        BadModelCase{"NoTriangles", "xof 0303txt 0032\nMesh m { 0;; 0;; }\n", false},
        BadModelCase{"NotANumber", NotANumberModelText(), false},
        BadModelCase{"TooLarge", std::string(CXFileMesh::kMaxModelBytes + 1, ' '), true}),
    [](const ::testing::TestParamInfo<BadModelCase>& param) { return std::string(param.param.name); });

TEST_P(BadModelTest, LeavesTheShapeUncreatedInItsSlot) {
    const BadModelCase& c = GetParam();
    if (c.raw) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before Create reads them.
        std::ofstream("common/meshdata/bad.x", std::ios::binary) << c.bytes;
    } else {
        ASSERT_TRUE(WriteModelCopy("bad.x", c.bytes));
    }
    Float3 position{0, 0, 30}, alternate{}, scale{0.5f, 0.5f, 0.5f};
    uint8_t used = 1;
    ArgbColour colours[2] = {};
    CShapeObject shape;
    EXPECT_FALSE(shape.Create(0, {&position, &alternate, &scale, &used, colours}, u"bad", u""));
    EXPECT_FALSE(shape.IsCreated(0));
    EXPECT_FALSE(shape.Remove());
}

TEST_F(ModelMeshTest, NamesThatAreNotPlainFileNamesAreNeverOpened) {
    ASSERT_TRUE(WriteBoxModel("cube.x", -1, -1, -1, 1, 1, 1));
    // The same model one folder up, where a name with a path could reach it.
    ASSERT_TRUE(WriteBoxModel("../cube.x", -1, -1, -1, 1, 1, 1));
    // Kept in a named variable because the list below holds bare pointers, which must stay valid
    // for the whole loop.
    const std::u16string tooLong(65, u'c');
    // The character U+012F has the low byte 0x2F, a slash, so cutting it down to one byte would
    // turn a plain-looking name into a path.
    for (const char16_t* name : {u"../cube", u"sub/../cube", u"\u012Fcube", u"", tooLong.c_str()}) {
        CXFileMesh mesh;
        EXPECT_FALSE(mesh.Create(name, 0, 0, 0)) << WideToUtf8(name);
    }
}

}  // namespace
