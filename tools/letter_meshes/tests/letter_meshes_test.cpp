#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "tools/letter_meshes/glyph_extruder.h"
#include "tools/letter_meshes/glyph_numbering.h"

namespace {

const char* kVera = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";

void Put(char16_t* field, const std::u16string& text) { std::memcpy(field, text.data(), text.size() * 2); }

class GlyphNumberingTest : public ::testing::Test {
protected:
    void SetUp() override { lesson = std::make_unique<LessonData>(); }
    std::unique_ptr<LessonData> lesson;
};

TEST_F(GlyphNumberingTest, NumbersEnglishThenForeignThenRowsAccentsAndMarks) {
    lesson->nPhraseCount = 1;
    Put(lesson->szEnglish[0], u"ab");
    Put(lesson->phrases[0].szText, u"ba c");
    EXPECT_EQ(letter_meshes::NumberGlyphs(*lesson), (std::vector<char16_t>{u'a', u'b', u'c', u'_', u'*'}));

    // A character first met on a keyboard row comes after every phrase's characters, the shifted row after
    // the plain one of the same row, accent lists after the rows.
    lesson->nPhraseCount = 2;
    Put(lesson->szEnglish[1], u"d");
    Put(lesson->szKeyRows[0], u"zq");
    Put(lesson->szShiftKeyRows[0], u"Z");
    Put(lesson->szKeyRows[1], u"w");
    Put(lesson->szAccentList1, u"\u00B4a\u00E1");
    EXPECT_EQ(letter_meshes::NumberGlyphs(*lesson),
              (std::vector<char16_t>{u'a', u'b', u'c', u'd', u'z', u'q', u'Z', u'w', u'\u00B4', u'\u00E1', u'_',
                                     u'*'}));
}

TEST_F(GlyphNumberingTest, StopsAt255AndIgnoresPhrasesPastTheCount) {
    lesson->nPhraseCount = 300;  // clamped to the table
    for (int i = 0; i < 300 && i < kMaxPhrases; ++i) {
        lesson->szEnglish[i][0] = char16_t(0x100 + i);
    }
    const auto order = letter_meshes::NumberGlyphs(*lesson);
    ASSERT_EQ(order.size(), 255u);
    EXPECT_EQ(order[254], char16_t(0x100 + 254));

    lesson->nPhraseCount = 1;
    EXPECT_EQ(letter_meshes::NumberGlyphs(*lesson), (std::vector<char16_t>{0x100, u'_', u'*'}));
}

struct Area {
    double front = 0;
    bool coversPoint = false;
};

// Front-face area, and whether a front triangle covers (x, y).
Area FrontFaces(const mesh::MeshData& m, double x, double y) {
    Area area;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        const mesh::Vertex* v[3];
        for (int k = 0; k < 3; ++k) v[k] = &m.vertices[m.indices[t * 3 + k]];
        if (v[0]->normal[2] > -0.5f) continue;
        auto edge = [&](int a, int b) {
            return (v[b]->position[0] - v[a]->position[0]) * (y - v[a]->position[1]) -
                   (v[b]->position[1] - v[a]->position[1]) * (x - v[a]->position[0]);
        };
        const double e0 = edge(0, 1), e1 = edge(1, 2), e2 = edge(2, 0);
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) area.coversPoint = true;
        const double ux = v[1]->position[0] - v[0]->position[0], uy = v[1]->position[1] - v[0]->position[1];
        const double wx = v[2]->position[0] - v[0]->position[0], wy = v[2]->position[1] - v[0]->position[1];
        area.front += std::fabs(ux * wy - uy * wx) / 2;
    }
    return area;
}

TEST(GlyphExtruder, MakesAClosedLetterWithOutwardFacesInEmUnits) {
    std::string error;
    auto extruder = letter_meshes::GlyphExtruder::Open(kVera, &error);
    ASSERT_TRUE(extruder) << error;

    const auto a = extruder->Extrude(u'A', &error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->name, "glyph_0041");
    const mesh::Bounds b = mesh::ComputeBounds(*a);
    // Vera's A, 1.1 times as wide: at the program's size 0.4 (x 1.2) its box runs 0.011..0.892 by 0..0.875.
    EXPECT_NEAR(b.min[0] * 1.2, 0.011, 0.02);
    EXPECT_NEAR(b.max[0] * 1.2, 0.892, 0.02);
    EXPECT_NEAR(b.min[1], 0.0, 0.01);
    EXPECT_NEAR(b.max[1] * 1.2, 0.875, 0.02);
    EXPECT_FLOAT_EQ(b.min[2], -0.2f);
    EXPECT_FLOAT_EQ(b.max[2], 0.0f);

    // Every triangle faces along its normal (clockwise seen from outside) and normals are unit length.
    for (size_t t = 0; t < a->TriangleCount(); ++t) {
        const mesh::Vertex& p = a->vertices[a->indices[t * 3]];
        const mesh::Vertex& q = a->vertices[a->indices[t * 3 + 1]];
        const mesh::Vertex& r = a->vertices[a->indices[t * 3 + 2]];
        const float u[3] = {q.position[0] - p.position[0], q.position[1] - p.position[1], q.position[2] - p.position[2]};
        const float v[3] = {r.position[0] - p.position[0], r.position[1] - p.position[1], r.position[2] - p.position[2]};
        const float c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        ASSERT_GT(c[0] * p.normal[0] + c[1] * p.normal[1] + c[2] * p.normal[2], 0) << "triangle " << t;
        ASSERT_NEAR(std::hypot(p.normal[0], p.normal[1], p.normal[2]), 1.0, 1e-5);
    }
    // The written file reads back as the same mesh.
    const auto back = mesh::ReadXText(mesh::WriteXText(*a), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->TriangleCount(), a->TriangleCount());
}

TEST(GlyphExtruder, TurnsTheWallsOfALetterOutward) {
    auto extruder = letter_meshes::GlyphExtruder::Open(kVera, nullptr);
    ASSERT_TRUE(extruder);
    const auto bar = extruder->Extrude(u'I', nullptr);  // a plain rectangle
    ASSERT_TRUE(bar);
    const mesh::Bounds b = mesh::ComputeBounds(*bar);
    int left = 0, right = 0;
    for (const mesh::Vertex& v : bar->vertices) {
        if (v.normal[2] != 0) continue;
        if (std::fabs(v.position[0] - b.min[0]) < 1e-4 && std::fabs(v.normal[0]) > 0.5f) {
            EXPECT_LT(v.normal[0], 0);
            ++left;
        }
        if (std::fabs(v.position[0] - b.max[0]) < 1e-4 && std::fabs(v.normal[0]) > 0.5f) {
            EXPECT_GT(v.normal[0], 0);
            ++right;
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST(GlyphExtruder, LeavesTheCounterOfAnOOpen) {
    auto extruder = letter_meshes::GlyphExtruder::Open(kVera, nullptr);
    ASSERT_TRUE(extruder);
    const auto o = extruder->Extrude(u'o', nullptr);
    ASSERT_TRUE(o);
    const mesh::Bounds b = mesh::ComputeBounds(*o);
    const double cx = (b.min[0] + b.max[0]) / 2, cy = (b.min[1] + b.max[1]) / 2;
    const Area centre = FrontFaces(*o, cx, cy);
    EXPECT_FALSE(centre.coversPoint);
    // The ring itself is covered: a point just inside the left edge.
    EXPECT_TRUE(FrontFaces(*o, b.min[0] + 0.03, cy).coversPoint);
    EXPECT_LT(centre.front, (b.max[0] - b.min[0]) * (b.max[1] - b.min[1]) * 0.7);
}

// The front face must cover exactly what the outline encloses. The enclosed area follows from the walls
// alone (half the sum of midpoint . outward normal x length over the outline's edges), so a tessellation of
// wrong coordinates, or faces facing the wrong way, shows as a different area.
double AreaFromWalls(const mesh::MeshData& m) {
    double area = 0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        const mesh::Vertex& a = m.vertices[m.indices[3 * t]];
        if (a.normal[2] != 0) continue;
        // A wall triangle has its two outline points at both depths; pick the two distinct ones.
        const mesh::Vertex* p = &a;
        const mesh::Vertex* q = nullptr;
        for (int k = 1; k < 3 && !q; ++k) {
            const mesh::Vertex& v = m.vertices[m.indices[3 * t + k]];
            if (v.position[0] != p->position[0] || v.position[1] != p->position[1]) q = &v;
        }
        if (!q) continue;
        const double mx = (p->position[0] + q->position[0]) / 2, my = (p->position[1] + q->position[1]) / 2;
        const double length = std::hypot(q->position[0] - p->position[0], q->position[1] - p->position[1]);
        area += 0.5 * (mx * a.normal[0] + my * a.normal[1]) * length / 2;  // each edge has two triangles
    }
    return area;
}

TEST(GlyphExtruder, FillsExactlyTheOutlineOfEveryLatin1Letter) {
    auto extruder = letter_meshes::GlyphExtruder::Open(kVera, nullptr);
    ASSERT_TRUE(extruder);
    int made = 0;
    for (char16_t c = 0x21; c <= 0xFE; ++c) {
        const auto glyph = extruder->Extrude(c, nullptr);
        if (!glyph) continue;
        ++made;
        const double walls = AreaFromWalls(*glyph);
        const double front = FrontFaces(*glyph, 1e9, 1e9).front;
        EXPECT_GT(walls, 0) << letter_meshes::GlyphMeshName(c);
        if (c == u'\u00C7' || c == u'\u00E7') {
            // A C and a cedilla whose outlines overlap: the walls count the overlap twice, the face once.
            EXPECT_LT(front, walls);
            EXPECT_GT(front, 0.99 * walls);
            continue;
        }
        EXPECT_NEAR(front, walls, 1e-4 + 1e-3 * walls) << letter_meshes::GlyphMeshName(c);
    }
    EXPECT_GT(made, 180);
}

TEST(GlyphExtruder, ExtrudesTheAccentedLettersAndMarksOfTheLesson) {
    auto extruder = letter_meshes::GlyphExtruder::Open(kVera, nullptr);
    ASSERT_TRUE(extruder);
    for (char16_t c : std::u16string(u"\u00E1\u00F1\u00DC\u00BF\u00A1\u00B4\u00A8\u00B7_*,.")) {
        std::string error;
        EXPECT_TRUE(extruder->Extrude(c, &error)) << letter_meshes::GlyphMeshName(c) << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(extruder->Extrude(u' ', &error));  // no outline
    EXPECT_FALSE(letter_meshes::GlyphExtruder::Open("/nonexistent/font.ttf", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
