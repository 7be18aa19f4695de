/*
 * Draws on a grid of floating-point colours with straight alpha. Shapes arrive as inside tests,
 * are sampled into a coverage per pixel and end in Blend, as do pasted pictures, while Shade
 * overwrites pixels without blending. ToPicture converts the result to bytes in B,G,R,A order. The
 * inside tests and the noise at the end use no canvas state and depend on their arguments alone.
 */
#include "tools/pictures/canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

Colour Mix(const Colour& from, const Colour& to, float t) {
    // The clamp lets callers pass ramps that run past their end: a sky gradient of y / (h * 0.55f)
    // reaches about 1.8 at the bottom and simply stays at `to`.
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Colour Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Canvas::Canvas(int width, int height, Colour fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {}

void Canvas::Blend(int x, int y, const Colour& colour, float coverage) {
    // Clipping happens here because At does no bounds check, and pasted pictures may hang over an
    // edge.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    Colour& d = At(x, y);
    const float sa = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    const float outA = sa + d.a * (1 - sa);
    // Source and destination are both fully transparent, and the divisions below would be by zero.
    if (outA <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    // Straight alpha needs the weighted sum divided by the new alpha. White at 0.5 over a fully
    // transparent pixel gives 0.5 / 0.5 = 1, so it stays white instead of turning grey.
    d.r = (colour.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (colour.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (colour.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

void Canvas::Shade(const std::function<Colour(float, float)>& shader) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) At(x, y) = shader(x + 0.5f, y + 0.5f);
}

void Canvas::FillShape(const std::function<bool(float, float)>& inside,
                       const std::function<Colour(float, float)>& colour, Bounds bounds) {
    // The upper limits are exclusive: right = 10.2 gives x1 = 12, so column 11 is the last one
    // tested.
    const int x0 = std::max(0, int(std::floor(bounds.left))), y0 = std::max(0, int(std::floor(bounds.top)));
    const int x1 = int(std::min<float>(m_width, std::ceil(bounds.right + 1)));
    const int y1 = int(std::min<float>(m_height, std::ceil(bounds.bottom + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way; 8 hits of 16
            // give a coverage of 0.5.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            // The colour is taken once, at the pixel's centre, which may lie just outside the
            // shape on an edge pixel, so colour functions must accept such points.
            if (hits) Blend(x, y, colour(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
    }
}

void Canvas::FillShape(const std::function<bool(float, float)>& inside, const Colour& colour, Bounds bounds) {
    FillShape(inside, [&](float, float) { return colour; }, bounds);
}

void Canvas::Paste(const image::Picture& picture, int left, int top) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.Pixel(x, y);
            // Bytes are stored B,G,R, hence the reversed indices; the picture's alpha travels as
            // coverage over an opaque colour.
            Blend(left + x, top + y, Rgb(p[2], p[1], p[0]), p[3] / 255.0f);
        }
    }
}

image::Picture Canvas::ToPicture() const {
    image::Picture picture;
    picture.width = m_width;
    picture.height = m_height;
    picture.bgra.resize(m_pixels.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        picture.bgra[i * 4] = byte(m_pixels[i].b);
        picture.bgra[i * 4 + 1] = byte(m_pixels[i].g);
        picture.bgra[i * 4 + 2] = byte(m_pixels[i].r);
        picture.bgra[i * 4 + 3] = byte(m_pixels[i].a);
    }
    return picture;
}

bool InsideRoundedRect(float x, float y, float left, float top, float right, float bottom, float radius) {
    if (x < left || x > right || y < top || y > bottom) return false;
    // (cx, cy) is the nearest point of the rectangle shrunk by the radius. Beside a straight edge
    // only one axis differs, and in a corner both do, which makes the distance test round it off.
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InsideCircle(float x, float y, float cx, float cy, float radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

namespace {
float Lattice(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps, so negative coordinates hash repeatably too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits fit a float exactly, and dividing by the largest value gives 0..1 with both ends
    // included.
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

float ValueNoise(float x, float y, unsigned seed) {
    // floor, not a plain cast, keeps cells apart below zero: a cast would put both -0.5 and 0.5 in
    // cell 0.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - ix), fy = Smooth(y - iy);
    const float top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * fx;
    const float bottom =
        Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// Each octave has double the frequency and half the amplitude of the one before. Dividing by the
// summed weights (1.875 for four octaves) keeps the result in 0..1; `octaves` must be at least 1,
// or this divides zero by zero.
float FractalNoise(float x, float y, unsigned seed, int octaves) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(x, y, seed + o) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
    }
    return sum / weight;
}

}  // namespace pictures
