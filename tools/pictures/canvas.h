#pragma once
#include <functional>
#include <vector>

#include "platform/image/picture.h"

namespace pictures {

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour Mix(const Colour& from, const Colour& to, float t);
Colour Rgb(int r, int g, int b, float a = 1.0f);

// Pixels that a shape may touch; the whole canvas unless given.
struct Bounds {
    float left = -1e9f, top = -1e9f, right = 1e9f, bottom = 1e9f;
};

// A floating-point drawing surface for the pictures we draw by code. Coordinates are pixels, y downward.
class Canvas {
public:
    Canvas(int width, int height, Colour fill = {});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Colour& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const Colour& At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // Paints `colour` over a pixel with the given coverage (0..1), source-over.
    void Blend(int x, int y, const Colour& colour, float coverage);

    // Every pixel gets a colour from a function of its centre.
    void Shade(const std::function<Colour(float x, float y)>& shader);

    // Paints pixels where `inside` holds, anti-aliased by 4x4 samples; the colour may vary per pixel.
    void FillShape(const std::function<bool(float x, float y)>& inside,
                   const std::function<Colour(float x, float y)>& colour, Bounds bounds = {});
    void FillShape(const std::function<bool(float x, float y)>& inside, const Colour& colour, Bounds bounds = {});

    // Paints an opaque or translucent picture (B,G,R,A) with its top left at (left, top).
    void Paste(const image::Picture& picture, int left, int top);

    image::Picture ToPicture() const;

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// Inside tests for common shapes.
bool InsideRoundedRect(float x, float y, float left, float top, float right, float bottom, float radius);
bool InsideCircle(float x, float y, float cx, float cy, float radius);

// Deterministic noise in 0..1, smooth between integer lattice points, for landscapes and continents.
float ValueNoise(float x, float y, unsigned seed);
float FractalNoise(float x, float y, unsigned seed, int octaves);

}  // namespace pictures
