/*
 * Checks the box model builder from both sides: one good source whose mesh is examined triangle by
 * triangle and sent through the text writer and reader, and a table of bad sources that must each
 * give no model and the expected first error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/models/model_source.h"

namespace {

TEST(BuildModel, MakesABoxWithOutwardClockwiseFacesAndItsMaterial) {
    std::vector<std::string> errors;
    // The box differs in size along each axis, so mixed-up coordinates would show in the bounds,
    // and it surrounds the origin, which the outward check below relies on.
    const auto cube = models_tool::BuildModel("cube", "# c\nmaterial 0.5 0.25 1 1 4\nbox -1 -2 -3 1 2 3\n", errors);
    ASSERT_TRUE(cube) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(cube->name, "cube");
    // Six sides of two triangles each.
    EXPECT_EQ(cube->TriangleCount(), 12u);
    ASSERT_EQ(cube->materials.size(), 1u);
    EXPECT_FLOAT_EQ(cube->materials[0].diffuse[1], 0.25f);
    EXPECT_FLOAT_EQ(cube->materials[0].power, 4.0f);
    const mesh::Bounds b = mesh::ComputeBounds(*cube);
    EXPECT_FLOAT_EQ(b.min[1], -2.0f);
    EXPECT_FLOAT_EQ(b.max[2], 3.0f);
    for (size_t t = 0; t < cube->TriangleCount(); ++t) {
        const mesh::Vertex& a = cube->vertices[cube->indices[3 * t]];
        const mesh::Vertex& p = cube->vertices[cube->indices[3 * t + 1]];
        const mesh::Vertex& q = cube->vertices[cube->indices[3 * t + 2]];
        // Outward: the face's centre lies on the side its normal points to.
        float centre = 0, facing = 0;
        const float u[3] = {p.position[0] - a.position[0], p.position[1] - a.position[1], p.position[2] - a.position[2]};
        const float v[3] = {q.position[0] - a.position[0], q.position[1] - a.position[1], q.position[2] - a.position[2]};
        const float c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (int k = 0; k < 3; ++k) {
            // Adds up the corners' distances along the normal. As the origin is inside the box,
            // the sum is positive just when the normal points outward: the side at x 1 gives 3,
            // and an inward normal there would give -3.
            centre += (a.position[k] + p.position[k] + q.position[k]) * a.normal[k];
            // The cross product of two edges must point along the normal; with left-handed axes
            // this means corners that run clockwise seen from outside.
            facing += c[k] * a.normal[k];
        }
        EXPECT_GT(centre, 0) << t;
        EXPECT_GT(facing, 0) << t;
    }
    // Written and read back through the model loader's reader.
    const auto back = mesh::ReadXText(mesh::WriteXText(*cube));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->TriangleCount(), 12u);
    EXPECT_TRUE(back->hasNormals);
}

TEST(BuildModel, RefusesBadSources) {
    struct Case {
        const char* what;
        const char* source;
        const char* reason;
    };
    // Each source has one fault and is otherwise valid, so the expected reason is the first error.
    const Case cases[] = {
        {"no box", "material 1 1 1 1 0\n", "no box"},
        {"no material", "box 0 0 0 1 1 1\n", "no material"},
        {"flat box", "material 1 1 1 1 0\nbox 0 0 0 1 0 1\n", "minimum below"},
        {"short box", "material 1 1 1 1 0\nbox 0 0 0 1 1\n", "expected \"box"},
        {"extra word", "material 1 1 1 1 0 9\nbox 0 0 0 1 1 1\n", "expected \"material"},
        {"two materials", "material 1 1 1 1 0\nmaterial 1 1 1 1 0\nbox 0 0 0 1 1 1\n", "one material"},
        {"unknown", "material 1 1 1 1 0\nsphere 1\nbox 0 0 0 1 1 1\n", "unknown keyword"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(models_tool::BuildModel("m", c.source, errors)) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the first error is compared, since one fault can cause a second: the flat box is
        // reported first and "no box" follows. A substring search is used because messages about a
        // line begin with the name and line number, such as "m:2: ".
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.what << ": " << errors[0];
    }
}

}  // namespace
