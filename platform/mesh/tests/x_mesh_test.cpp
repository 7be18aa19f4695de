/*
 * These tests feed short .x texts to the reader and compare counts, chosen values and refusals,
 * then send meshes through the writer and back. The quad text serves the parsing, file and writer
 * tests alike, so a change to it shifts the numbers expected in all three. The file test goes
 * through the file system, while the others stay in memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mesh/x_mesh.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"

namespace {

// A unit quad written as one four-cornered face, with one normal shared by all corners except the last,
// which has its own: the reader must fan the quad into two triangles and split the vertex with two normals.
const char* kQuad = R"(xof 0303txt 0032
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; }
// a comment
Mesh quad {
 4;
 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;;
 1;
 4;0,1,2,3;;
 MeshNormals {
  2;
  0.0;0.0;-1.0;, 0.0;1.0;0.0;;
  1;
  4;0,0,0,1;;
 }
 MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
 MeshMaterialList {
  1; 1; 0;;
  Material { 1.0;0.5;0.25;1.0;; 8.0; 0.1;0.2;0.3;; 0.0;0.0;0.0;;
   TextureFilename { "wood.jpg"; }
  }
 }
}
)";

// The fan turns corners 0 1 2 3 into triangles 0 1 2 and 0 2 3, so the sixth index is the face's
// last corner.
TEST(XReader, FansPolygonsSplitsVerticesAndKeepsMaterials) {
    std::string error;
    const auto mesh = mesh::ReadXText(kQuad, &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "quad");
    ASSERT_EQ(mesh->TriangleCount(), 2u);
    // The corners pair positions 0, 1, 2, 3 with normals 0, 0, 0, 1: four distinct pairs, so four
    // vertices.
    EXPECT_EQ(mesh->vertices.size(), 4u);
    EXPECT_TRUE(mesh->hasNormals);
    EXPECT_TRUE(mesh->hasTextureCoords);
    // The last corner carries the second normal.
    const mesh::Vertex& last = mesh->vertices[mesh->indices[5]];
    EXPECT_FLOAT_EQ(last.position[1], 1.0f);
    EXPECT_FLOAT_EQ(last.normal[1], 1.0f);
    EXPECT_FLOAT_EQ(last.uv[1], 1.0f);
    ASSERT_EQ(mesh->materials.size(), 1u);
    EXPECT_FLOAT_EQ(mesh->materials[0].diffuse[1], 0.5f);
    EXPECT_FLOAT_EQ(mesh->materials[0].power, 8.0f);
    EXPECT_FLOAT_EQ(mesh->materials[0].specular[2], 0.3f);
    EXPECT_EQ(mesh->materials[0].textureFile, "wood.jpg");
    // The material list has one index for the one face, and both triangles of the fan inherit it.
    EXPECT_EQ(mesh->triangleMaterials, (std::vector<uint32_t>{0, 0}));
}

TEST(XReader, SplitsAPositionUsedWithTwoNormals) {
    // Two triangles share positions 0 and 2 but give them different normals.
    const char* text = R"(xof 0303txt 0032
Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;;
 2; 3;0,1,2;, 3;2,1,3;;
 MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 3;0,0,0;, 3;1,1,1;; } })";
    const auto mesh = mesh::ReadXText(text);
    ASSERT_TRUE(mesh);
    // Positions 1 and 2 occur in both triangles, with normal 0 in the first and normal 1 in the
    // second. The pairs are 0/0, 1/0, 2/0, 2/1, 1/1 and 3/1, which makes six vertices from four
    // positions.
    EXPECT_EQ(mesh->vertices.size(), 6u);
}

TEST(XReader, AppliesNestedFrameTransforms) {
    // The inner frame moves by x+1, the outer one doubles everything: a point at x 1 ends at 4.
    const char* text = R"(xof 0303txt 0032
Frame outer { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }
 Frame inner { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }
  Mesh { 3; 1;0;0;, 1;1;0;, 2;0;0;; 1; 3;0,1,2;; } } })";
    const auto mesh = mesh::ReadXText(text);
    ASSERT_TRUE(mesh);
    const mesh::Bounds b = mesh::ComputeBounds(*mesh);
    // The x values 1, 1 and 2 become 2, 2 and 3 in the inner frame and 4, 4 and 6 in the outer
    // one. Applying the matrices the other way round would give 3 to 5.
    EXPECT_FLOAT_EQ(b.min[0], 4.0f);
    EXPECT_FLOAT_EQ(b.max[0], 6.0f);
    EXPECT_FLOAT_EQ(b.max[1], 2.0f);
}

// Every case must be refused with a reason, but the wording of the reason is left open.
TEST(XReader, RefusesMalformedInput) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string header = "xof 0303txt 0032\n";
    // Cases that start with `header` pass the format check, so the refusal has to come from the
    // tokens or the parser. The count 4000000000 breaks the element limit, while 2000000 is below
    // that limit and fails because the 6000000 numbers it calls for are not there.
    const Case cases[] = {
        {"binary format", "xof 0303bin 0032" + std::string(40, '\0')},
        {"too short", "xof 03"},
        {"no mesh", header + "Header { 1; 0; 1; }"},
        {"index past the vertices", header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
        {"negative index", header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,-1;; }"},
        {"count past the file", header + "Mesh { 4000000000; 0;0;0;; }"},
        {"huge count in a short file", header + "Mesh { 2000000; 0;0;0;; }"},
        {"two-cornered face", header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
        {"unterminated block", header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"},
        {"bad number", header + "Mesh { 3; 0;0;x;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
        {"normal faces differ", header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                                         " MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }"},
        {"material past the list", header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                                             " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        {"deep nesting", header + std::string(100, ' ') + [] {
             // Blocks at depth 0 to 32 are accepted, so the 34th Frame is refused, well before the
             // text runs out.
             std::string s;
             for (int i = 0; i < 60; ++i) s += "Frame { ";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(mesh::ReadXText(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(XReader, ReadsRegularFilesOnly) {
    testing_support::TempInstallDir dir;
    testing_support::WriteBytes("tavelion/models/quad.x", kQuad, std::strlen(kQuad));
    std::string error;
    const auto mesh = mesh::ReadXFile("tavelion/models/quad.x", &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->TriangleCount(), 2u);

    testing_support::WriteBytes("empty.x", "", 0);
    testing_support::MakeNamedPipe("pipe.x");
    // Opening a named pipe for reading can wait until somebody opens it for writing. The helper's
    // result is therefore checked as well, besides the refusal itself.
    for (const char* path : {"missing.x", "empty.x", "tavelion/models", "pipe.x"}) {
        EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(path, [&] {
            // Without this, the reason left by the previous path would satisfy the check for a
            // non-empty error.
            error.clear();
            EXPECT_FALSE(mesh::ReadXFile(path, &error)) << path;
            EXPECT_FALSE(error.empty()) << path;
        })) << path;
    }
}

TEST(XWriter, WritesWhatTheReaderReadsBack) {
    const auto original = mesh::ReadXText(kQuad);
    ASSERT_TRUE(original);
    const std::string text = mesh::WriteXText(*original);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(text.rfind("xof 0303txt 0032\n", 0), 0u);
    const auto back = mesh::ReadXText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "quad");
    // The reader numbers vertices by first use, so equal indexes also show that the faces came
    // back in the same order with the same corners. That order is what lets the loop below compare
    // vertices one by one.
    EXPECT_EQ(back->indices, original->indices);
    ASSERT_EQ(back->vertices.size(), original->vertices.size());
    for (size_t i = 0; i < back->vertices.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(back->vertices[i].position[k], original->vertices[i].position[k]);
            EXPECT_FLOAT_EQ(back->vertices[i].normal[k], original->vertices[i].normal[k]);
        }
        EXPECT_FLOAT_EQ(back->vertices[i].uv[0], original->vertices[i].uv[0]);
    }
    EXPECT_EQ(back->materials[0].textureFile, "wood.jpg");
    EXPECT_EQ(mesh::WriteXText(*back), text);  // same mesh, same bytes
}

// The mesh here has neither materials nor triangleMaterials, and the file read back must still
// have one material, with its triangle pointing at it.
TEST(XWriter, GivesAMeshWithoutMaterialsOneMaterialForAllTriangles) {
    mesh::MeshData m;
    m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 0}}};
    m.indices = {0, 2, 1};
    m.hasNormals = true;
    const auto back = mesh::ReadXText(mesh::WriteXText(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->materials.size(), 1u);
    EXPECT_EQ(back->triangleMaterials, (std::vector<uint32_t>{0}));
    // The reader may renumber the vertices, since the indexes use 0, 2, 1. All three have the same
    // normal, so the check holds for whichever vertex ends up second.
    EXPECT_FLOAT_EQ(back->vertices[1].normal[2], -1.0f);
}

}  // namespace
