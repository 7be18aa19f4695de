/*
 * Turns one font glyph into a solid. FreeType walks the outline through four callbacks that gather
 * flattened polygons in a shared OutlineSink; GLU cuts those polygons into triangles, again
 * through callbacks, and each triangle is used twice, for the front and for the back face. The
 * walls come straight from the polygon edges, so they start from the same points as the faces. The
 * font opened at the start stays loaded for as long as the extruder lives and serves each later
 * call.
 */
#include "tools/letter_meshes/glyph_extruder.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace letter_meshes {

struct GlyphExtruder::FontHandles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first because closing the library also destroys its faces, which would leave
    // the face handle dangling. The null checks let a half-opened pair be destroyed when opening
    // fails.
    ~FontHandles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

struct Point {
    double x, y;
};
using Contour = std::vector<Point>;

// Collects the outline as polygons, curves cut into chords no further than the flatness from the curve.
struct OutlineSink {
    std::vector<Contour> contours;
    double scale;  // font units to em
    // The pen position, updated even when Add drops a point as a duplicate, so the next curve
    // starts from the outline's exact position.
    Point last{0, 0};

    Point ToEm(const FT_Vector* v) const { return {v->x * scale * GlyphExtruder::kWidthFactor, v->y * scale}; }
    // Needs a contour to exist, which MoveTo provides at the start of each one. Dropping points
    // that coincide with their predecessor keeps zero-length edges out of the polygons.
    void Add(Point p) {
        Contour& c = contours.back();
        if (c.empty() || std::hypot(c.back().x - p.x, c.back().y - p.y) > 1e-9) c.push_back(p);
        last = p;
    }
    static int Segments(double secondDifference) {
        // A parabola's chord deviation is a quarter of its second difference per segment squared.
        const double n = std::ceil(std::sqrt(secondDifference / (4.0 * GlyphExtruder::kFlatness)));
        // A second difference of 0.2 em gives sqrt(0.2 / 0.008) = 5 segments. A curve that is
        // really straight gives 0, raised to 1 so that its end point is still added.
        return std::clamp(int(n), 1, 64);
    }
};

// Like the other three callbacks it returns 0, as any other value would make FreeType stop the
// walk.
int MoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->contours.emplace_back();
    sink->Add(sink->ToEm(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->Add(sink->ToEm(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    // The start point is copied because Add moves `last` with each chord.
    const Point p0 = sink->last, p1 = sink->ToEm(control), p2 = sink->ToEm(to);
    const int n = OutlineSink::Segments(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y));
    // Starts at 1 since the curve's start is already in the contour; at i = n the weights are 0, 0
    // and 1, so the curve ends on its given end point.
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        sink->Add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}

// TrueType outlines hold conic arcs only; cubic ones come from PostScript outlines, which FreeType
// can open too.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    const Point p0 = sink->last, p1 = sink->ToEm(c1), p2 = sink->ToEm(c2), p3 = sink->ToEm(to);
    const double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                              std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const int n = OutlineSink::Segments(1.5 * d);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        sink->Add({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
    return 0;
}

// The GLU tessellator's output, gathered as triangles of 2D points.
struct Tessellation {
    std::deque<Point> points;  // stable addresses for the tessellator
    std::deque<std::array<GLdouble, 3>> coords;  // one block per vertex: the tessellator reads x, y, z together
    // Each three successive entries are one triangle. They point into `points`, so they are valid
    // only while this object lives.
    std::vector<const Point*> corners;
    bool failed = false;
};

void TessVertex(void* vertex, void* user) {
    static_cast<Tessellation*>(user)->corners.push_back(static_cast<const Point*>(vertex));
}
void TessEdgeFlag(GLboolean, void*) {}  // its presence makes the tessellator hand out plain triangles
// The primitive type can be ignored: with an edge flag callback set it is plain triangles, never a
// fan or strip, which would break the grouping of corners by three.
void TessBegin(GLenum, void*) {}
void TessEnd(void*) {}
// Only records the error, since GLU goes on calling; Tessellate looks at the flag once the polygon
// is finished.
void TessError(GLenum, void* user) { static_cast<Tessellation*>(user)->failed = true; }
// Called where contours cross or points merge and a vertex is needed that the outline does not
// have. The pointer stored in `out` is what TessVertex later receives for it; without this
// callback GLU reports crossing contours as an error.
void TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user) {
    auto* tess = static_cast<Tessellation*>(user);
    tess->points.push_back({coords[0], coords[1]});
    *out = &tess->points.back();
}

using Callback = void (*)();

bool Tessellate(const std::vector<Contour>& contours, Tessellation& out) {
    GLUtesselator* tess = gluNewTess();
    if (!tess) return false;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(TessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(TessEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(TessVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(TessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(TessError));
    // Nonzero winding keeps overlapping strokes filled (1 + 1 = 2) and leaves counters open, as
    // their contours run the other way (1 - 1 = 0). An odd-even rule would punch a hole into each
    // overlap.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // All points lie in the plane z 0, so the normal is given and GLU need not work one out from
    // the points.
    gluTessNormal(tess, 0, 0, 1);
    // `out` is the user pointer that each of the _DATA callbacks gets.
    gluTessBeginPolygon(tess, &out);
    for (const Contour& contour : contours) {
        gluTessBeginContour(tess);
        for (const Point& p : contour) {
            out.points.push_back(p);
            std::array<GLdouble, 3>& xyz = out.coords.emplace_back(std::array<GLdouble, 3>{p.x, p.y, 0});
            gluTessVertex(tess, xyz.data(), &out.points.back());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return !out.failed && out.corners.size() % 3 == 0;
}

}  // namespace

std::string GlyphMeshName(char16_t character) {
    // Needs 11 bytes: six for the prefix, four digits, as a char16_t has no more, and the
    // terminating zero.
    char name[16];
    std::snprintf(name, sizeof(name), "glyph_%04X", unsigned(character));
    return name;
}

std::unique_ptr<GlyphExtruder> GlyphExtruder::Open(const std::string& fontPath, std::string* error) {
    // Plain new, because std::make_unique cannot reach the private constructor.
    std::unique_ptr<GlyphExtruder> extruder(new GlyphExtruder);
    extruder->m_font = std::make_unique<FontHandles>();
    // The face is tried only after the library has started; if either step fails, the FontHandles
    // destructor releases what was opened.
    if (FT_Init_FreeType(&extruder->m_font->library) != 0 ||
        FT_New_Face(extruder->m_font->library, fontPath.c_str(), 0, &extruder->m_font->face) != 0) {
        if (error) *error = "cannot open the font " + fontPath;
        return nullptr;
    }
    return extruder;
}

// Defined here because FontHandles is an incomplete type in the header and unique_ptr needs the
// full type to delete it.
GlyphExtruder::~GlyphExtruder() = default;

std::optional<mesh::MeshData> GlyphExtruder::Extrude(char16_t character, std::string* error) {
    FT_Face face = m_font->face;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the font's missing-glyph picture, which would otherwise be extruded in place of
    // the letter. Unscaled loading returns font units, so no character size has to be set.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours == 0) {
        if (error) *error = "the font has no outline for " + GlyphMeshName(character);
        return std::nullopt;
    }
    OutlineSink sink;
    // With 2048 units per em, the point (1024, 1024) becomes (0.55, 0.5) once ToEm has widened x.
    sink.scale = 1.0 / face->units_per_EM;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0) {
        if (error) *error = "cannot walk the outline of " + GlyphMeshName(character);
        return std::nullopt;
    }
    // Closed polygons: drop the repeated start point and anything too small to have an area.
    double area = 0;
    std::vector<Contour> contours;
    for (Contour& c : sink.contours) {
        if (c.size() > 1 && std::hypot(c.front().x - c.back().x, c.front().y - c.back().y) < 1e-9) c.pop_back();
        if (c.size() < 3) continue;
        for (size_t i = 0; i < c.size(); ++i) {
            const Point& p = c[i];
            const Point& q = c[(i + 1) % c.size()];
            // Sums twice the signed area; only the sign is used later. The unit square taken
            // counterclockwise gives 2, clockwise -2. Counters run against their outer outline and
            // subtract, but are smaller, so the outer direction decides the sign.
            area += p.x * q.y - q.x * p.y;
        }
        contours.push_back(std::move(c));
    }
    Tessellation tess;
    if (contours.empty() || !Tessellate(contours, tess)) {
        if (error) *error = "cannot tessellate " + GlyphMeshName(character);
        return std::nullopt;
    }

    mesh::MeshData m;
    m.name = GlyphMeshName(character);
    m.hasNormals = true;
    const float front[3] = {0, 0, -1}, back[3] = {0, 0, 1};
    for (size_t t = 0; t < tess.corners.size(); t += 3) {
        float f[3][3], b[3][3];
        for (int k = 0; k < 3; ++k) {
            const Point& p = *tess.corners[t + k];
            f[k][0] = b[k][0] = float(p.x);
            f[k][1] = b[k][1] = float(p.y);
            f[k][2] = -kDepth;
            b[k][2] = 0;
        }
        // Both faces get their corners in the same order although they look opposite ways, so the
        // wanted normal is passed along for each.
        mesh::AppendFacingTriangle(m, f[0], f[1], f[2], front);
        mesh::AppendFacingTriangle(m, b[0], b[1], b[2], back);
    }
    // The filled side lies to the right of travel for clockwise outer outlines (a negative total area) and
    // to the left otherwise; the wall normals point away from it.
    const double outward = area < 0 ? 1.0 : -1.0;
    for (const Contour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Point& p = c[i];
            const Point& q = c[(i + 1) % c.size()];
            const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
            // A zero length would make the division below yield invalid normals.
            if (len < 1e-9) continue;
            const float normal[3] = {float(-dy / len * outward), float(dx / len * outward), 0};
            const float p0[3] = {float(p.x), float(p.y), -kDepth}, p1[3] = {float(q.x), float(q.y), -kDepth};
            const float p2[3] = {float(q.x), float(q.y), 0}, p3[3] = {float(p.x), float(p.y), 0};
            // The wall is a rectangle, p0 and p1 at the front and p2 and p3 at the back, split
            // along p0-p2. Both halves share one normal, which keeps the wall flat shaded.
            mesh::AppendFacingTriangle(m, p0, p1, p2, normal);
            mesh::AppendFacingTriangle(m, p0, p2, p3, normal);
        }
    }
    if (m.indices.empty()) {
        if (error) *error = "no faces for " + GlyphMeshName(character);
        return std::nullopt;
    }
    return m;
}

}  // namespace letter_meshes
