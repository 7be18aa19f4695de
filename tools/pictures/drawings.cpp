/*
 * Paints the interface pictures from formulas. Each public function makes a canvas of the
 * requested size, lays shapes on it from back to front and returns the converted picture, so the
 * order of the calls decides what covers what. Most measures are fractions of the width or height,
 * which lets a composition scale, while a few fine details are fixed in pixels. Hills, stars and
 * continents come from fixed seeds, so the same size gives the same picture again.
 */
#include "tools/pictures/drawings.h"

#include <algorithm>
#include <cmath>

#include "tools/pictures/canvas.h"
#include "tools/pictures/font_face.h"

namespace pictures {
namespace {

constexpr float kPi = 3.14159265f;

// A ridge line: the height of a range of hills at x, in pixels from the top.
float Ridge(float x, float width, float base, float amplitude, unsigned seed) {
    // The weights 0.55, 0.3 and 0.15 add up to 1 and the noise is stretched to -1..1, so the ridge
    // stays within `amplitude` of `base`: base 300 and amplitude 40 keep it between 260 and 340.
    const float u = x / width;
    return base - amplitude * (0.55f * std::sin(u * 5.1f + seed) + 0.3f * std::sin(u * 11.7f + seed * 2.3f) +
                               0.15f * (FractalNoise(u * 9, seed * 0.37f, seed, 4) * 2 - 1));
}

Colour SkyAt(float t) {
    // Deep indigo at the top through violet to a warm glow at the horizon.
    const Colour top = Rgb(18, 20, 58), middle = Rgb(86, 62, 120), low = Rgb(214, 132, 112),
                 horizon = Rgb(250, 196, 140);
    // Neighbouring spans share a colour at their joint, so no seam shows. For example, t = 0.625
    // lies in the second span at 0.175 / 0.35, halfway from middle to low.
    if (t < 0.45f) return Mix(top, middle, t / 0.45f);
    if (t < 0.8f) return Mix(middle, low, (t - 0.45f) / 0.35f);
    return Mix(low, horizon, (t - 0.8f) / 0.2f);
}

void DrawStars(Canvas& canvas, float lowest, unsigned seed, int count) {
    uint32_t state = seed;
    auto next = [&state] {
        // The state wraps at 32 bits. Only the upper 24 are used, since the low bits of such a
        // generator repeat quickly; the result is at least 0 and below 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        // Each star takes four numbers in a fixed order: x, y, radius, brightness. Adding or
        // reordering a draw changes all the stars after it.
        const float x = next() * canvas.Width(), y = next() * lowest;
        const float radius = 0.6f + next() * 1.1f;
        // Brightness serves as alpha. It ranges from 0.5 to 1 at the top and narrows to 0.5 at
        // `lowest`, so stars fade towards the horizon.
        const float brightness = 0.5f + 0.5f * next() * (1 - y / lowest);
        // The tight bounds matter for speed: without them each star would test 16 samples in every
        // pixel of the canvas.
        canvas.FillShape([&](float px, float py) { return InsideCircle(px, py, x, y, radius); },
                         Rgb(255, 244, 226, brightness), {x - radius, y - radius, x + radius, y + radius});
    }
}

}  // namespace

image::Picture DrawMenuBackdrop(int width, int height) {
    const float w = float(width), h = float(height);
    const float horizon = h * 0.66f;
    Canvas canvas(width, height);
    canvas.Shade([&](float, float y) { return SkyAt(std::min(y / horizon, 1.0f)); });
    // Stars fill the upper half of the sky, one for every six pixels of width. They come before
    // the sun and hills so that those cover them.
    DrawStars(canvas, horizon * 0.5f, 7, width / 6);

    // A low sun with a wide soft glow.
    const float sunX = w * 0.68f, sunY = horizon - h * 0.05f, sunR = h * 0.065f;
    canvas.Shade([&](float x, float y) {
        // Shade passes pixel centres, so truncating gives back the very pixel being replaced,
        // which still holds its old colour. Reading a neighbour here would mix changed and
        // unchanged pixels.
        Colour c = canvas.At(int(x), int(y));
        // The distance is 1 at 0.45h to the side of the sun, and the factor 1.3 flattens the glow
        // vertically. Its strength is 0.55 at the centre and about 0.2 at d = 0.5.
        const float d = std::hypot(x - sunX, (y - sunY) * 1.3f) / (h * 0.45f);
        return Mix(c, Rgb(255, 214, 160), 0.55f * std::exp(-d * d * 4));
    });
    canvas.FillShape([&](float x, float y) { return InsideCircle(x, y, sunX, sunY, sunR); },
                     [&](float, float y) { return Mix(Rgb(255, 246, 214), Rgb(255, 190, 120), (y - sunY + sunR) / (2 * sunR)); },
                     {sunX - sunR, sunY - sunR, sunX + sunR, sunY + sunR});

    // Three ranges of hills, paler with distance.
    const struct {
        float base, amplitude;
        Colour near, far;
        unsigned seed;
    } ranges[] = {
        {horizon - h * 0.03f, h * 0.09f, Rgb(128, 92, 132), Rgb(168, 112, 134), 3},
        {horizon + h * 0.01f, h * 0.07f, Rgb(74, 58, 104), Rgb(104, 72, 116), 11},
        {horizon + h * 0.05f, h * 0.05f, Rgb(36, 34, 70), Rgb(52, 44, 86), 23},
    };
    // Array order is back to front: the bases move down the picture, so each later range overlaps
    // the foot of the one before.
    for (const auto& range : ranges) {
        // The lower limit must match `shore` below, or a gap or an overlap appears at the
        // waterline. The colour starts at `far` at the highest possible crest and reaches `near`
        // 0.2h further down.
        canvas.FillShape([&](float x, float y) { return y > Ridge(x, w, range.base, range.amplitude, range.seed) && y < horizon + h * 0.08f; },
                         [&](float, float y) { return Mix(range.far, range.near, (y - (range.base - range.amplitude)) / (h * 0.2f)); });
    }

    // Still water below, mirroring the sky dimly with a path of light under the sun.
    const float shore = horizon + h * 0.08f;
    canvas.FillShape([&](float, float y) { return y >= shore; },
                     [&](float x, float y) {
                         // t runs from 0 at the shore to 1 at the bottom edge.
                         const float t = (y - shore) / (h - shore);
                         Colour water = Mix(Mix(SkyAt(0.85f), Rgb(40, 36, 76), 0.55f), Rgb(16, 16, 42), t);
                         // The bands repeat about every 7 pixels (2 pi / 0.9) whatever the
                         // picture's size, and the inner sine bends them so that they are not
                         // straight lines.
                         const float ripple = 0.5f + 0.5f * std::sin(y * 0.9f + std::sin(x * 0.02f) * 3);
                         // The half-width of the light grows from 3% of the width at the shore to
                         // 11% at the bottom, as if it came nearer to the viewer.
                         const float path = std::exp(-std::pow((x - sunX) / (w * (0.03f + 0.08f * t)), 2.0f));
                         // On a ripple's crest under the sun the strength falls from 0.7 at the
                         // shore to 0.28 at the bottom.
                         return Mix(water, Rgb(255, 206, 150), path * ripple * 0.7f * (1 - t * 0.6f));
                     });
    // A dark near shore with a few reeds frames the foreground.
    canvas.FillShape([&](float x, float y) { return y > h - h * 0.06f - h * 0.03f * std::sin(x / w * kPi * 1.5f + 0.4f); },
                     Rgb(12, 14, 30));
    // Reeds: thin blades that taper and lean away from their clump.
    for (int i = 0; i < 14; ++i) {
        // The integer division picks the clump and the remainder the blade in it: i = 7 is blade 2
        // of clump 1, at w * (0.11 + 0.014). The last clump has four blades.
        const float root = w * (0.06f + (i / 5) * 0.05f) + (i % 5) * w * 0.007f;
        // Multiplying by 7 shuffles the heights within a clump: the factors run 0, 2, 4, 1, 3,
        // putting the tips between 0.8h and 0.872h.
        const float top = h * (0.8f + ((i * 7) % 5) * 0.018f), length = h - top;
        const float lean = ((i % 5) - 2) * h * 0.012f;
        canvas.FillShape([&](float x, float y) {
            const float t = (h - y) / length;  // 0 at the root, 1 at the tip
            // The square keeps the blade upright near its root: halfway up, it has made a quarter
            // of its lean. The lean is at most 0.024h, within the 0.05h that the bounds allow.
            const float centre = root + lean * t * t;
            return t >= 0 && t <= 1 && std::fabs(x - centre) < 1.9f * (1 - t) + 0.25f;
        }, Rgb(12, 14, 30), {root - h * 0.05f, top, root + h * 0.05f, h});
    }
    return canvas.ToPicture();
}

image::Picture DrawLoadingBar(int width, int height) {
    const float w = float(width), h = float(height);
    Canvas canvas(width, height, Rgb(0, 0, 0));
    // Half the track's height as radius makes its ends semicircles; h = 100 gives inset 12 and
    // radius 38.
    const float inset = h * 0.12f, radius = (h - 2 * inset) / 2;
    canvas.FillShape([&](float x, float y) { return InsideRoundedRect(x, y, inset, inset, w - inset, h - inset, radius); },
                     Rgb(52, 52, 70));
    // The fill sits 0.08h further in, and its radius shrinks by the same amount so that both
    // outlines stay parallel: for h = 100, inset 20 and radius 30.
    const float i2 = inset + h * 0.08f;
    canvas.FillShape(
        [&](float x, float y) { return InsideRoundedRect(x, y, i2, i2, w - i2, h - i2, radius - (i2 - inset)); },
        [&](float x, float y) {
            const float u = x / w;
            Colour c = u < 0.5f ? Mix(Rgb(40, 86, 196), Rgb(140, 64, 186), u / 0.5f)
                                : Mix(Rgb(140, 64, 186), Rgb(246, 148, 52), (u - 0.5f) / 0.5f);
            // Gentle diagonal bands and a glossy upper half.
            const float band = 0.5f + 0.5f * std::sin((x + y) * 2 * kPi / (h * 0.9f));
            c = Mix(c, Rgb(255, 255, 255), 0.06f * band);
            const float v = (y - i2) / (h - 2 * i2);
            // White fades out and black starts from zero at v = 0.45, so the two halves meet
            // without a step.
            return v < 0.45f ? Mix(c, Rgb(255, 255, 255), 0.35f * (1 - v / 0.45f)) : Mix(c, Rgb(0, 0, 0), 0.25f * (v - 0.45f));
        });
    return canvas.ToPicture();
}

image::Picture DrawScrollThumb(int width, int height, bool warm) {
    const float w = float(width), h = float(height);
    // Starting from transparent leaves alpha 0 outside the pill.
    Canvas canvas(width, height, Colour{0, 0, 0, 0});
    const Colour light = warm ? Rgb(250, 214, 160) : Rgb(226, 230, 244);
    const Colour dark = warm ? Rgb(184, 110, 48) : Rgb(108, 116, 152);
    // This is half the height left between the one-pixel margins, which makes the ends round.
    const float r = h / 2 - 1;
    canvas.FillShape([&](float x, float y) { return InsideRoundedRect(x, y, 1, 1, w - 1, h - 1, r); },
                     [&](float, float y) { return Mix(light, dark, y / h); });
    canvas.FillShape([&](float x, float y) { return InsideRoundedRect(x, y, 3, 3, w - 3, h * 0.45f, r - 2); },
                     Rgb(255, 255, 255, 0.35f));
    for (int i = -1; i <= 1; ++i) {
        const float cx = w / 2 + i * w * 0.1f;
        canvas.FillShape([&](float x, float y) { return std::fabs(x - cx) < w * 0.02f && y > h * 0.28f && y < h * 0.72f; },
                         Mix(dark, Rgb(0, 0, 0), 0.3f));
    }
    return canvas.ToPicture();
}

image::Picture DrawKeyCap(int width, int height, const std::string& label, bool enterArrow, const FontFace& font) {
    const float w = float(width), h = float(height);
    Canvas canvas(width, height, Rgb(70, 72, 84));
    // The bevel's unit comes from the shorter side, so a wide key gets the same rim as a square
    // one of equal height.
    const float edge = std::min(w, h) * 0.07f;
    canvas.FillShape([&](float x, float y) { return InsideRoundedRect(x, y, edge * 0.4f, edge * 0.4f, w - edge * 0.4f, h - edge * 0.4f, edge * 1.6f); },
                     [&](float, float y) { return Mix(Rgb(214, 216, 226), Rgb(150, 152, 168), y / h); });
    // The face is inset more below (2.2) than above (1.2), which shows more of the darker base
    // there and makes the key look raised.
    canvas.FillShape([&](float x, float y) { return InsideRoundedRect(x, y, edge * 1.6f, edge * 1.2f, w - edge * 1.6f, h - edge * 2.2f, edge * 1.2f); },
                     [&](float, float y) { return Mix(Rgb(246, 246, 250), Rgb(206, 208, 220), y / h); });
    const Colour ink = Rgb(40, 44, 70);
    // Both limits depend on the key alone; the label's length is not considered, so a long label
    // needs a wide key.
    const float textSize = std::min(h * 0.26f, w * 0.22f);
    if (enterArrow) {
        // A return arrow: down from the upper right, then left to an arrow head.
        const float x1 = w * 0.68f, y0 = h * 0.22f, y1 = h * 0.46f, x0 = w * 0.3f, t = h * 0.035f;
        canvas.FillShape([&](float x, float y) {
            // The extra t on both bars fills the corner where they meet.
            const bool down = std::fabs(x - x1) < t && y > y0 && y < y1 + t;
            const bool across = std::fabs(y - y1) < t && x > x0 && x < x1 + t;
            const float ax = x - x0, ay = std::fabs(y - y1);
            // The head has its tip at x0 and opens to the right, reaching 0.096h on each side
            // after 0.12h.
            const bool head = ax >= 0 && ax < h * 0.12f && ay < ax * 0.8f;
            return down || across || head;
        }, ink);
        font.DrawCentredText(canvas, label, int(textSize), w / 2, h * 0.74f, ink);
    } else {
        // An upward arrow beside the word.
        const float cx = w * 0.2f, top = h * 0.28f, mid = h * 0.5f, bottom = h * 0.72f, half = h * 0.17f;
        canvas.FillShape([&](float x, float y) {
            // The head widens evenly from zero at `top` to `half` at `mid`, where the narrower
            // stem takes over.
            const bool head = y >= top && y <= mid && std::fabs(x - cx) <= (y - top) / (mid - top) * half;
            const bool stem = y > mid && y <= bottom && std::fabs(x - cx) <= half * 0.45f;
            return head || stem;
        }, ink);
        font.DrawCentredText(canvas, label, int(textSize * 1.3f), w * 0.58f, h * 0.6f, ink);
    }
    return canvas.ToPicture();
}

image::Picture DrawEarthMap(int width, int height) {
    Canvas canvas(width, height);
    canvas.Shade([&](float x, float y) {
        const float lat = std::fabs(y / height - 0.5f) * 2;  // 0 at the equator, 1 at the poles
        const float u = x / width;
        // Continents from noise that wraps around in longitude.
        const float angle = u * 2 * kPi;
        // Taking longitude as a point on a circle makes the left and right edges match. The cosine
        // alone would mirror one half of the globe onto the other, and the sine term breaks that
        // symmetry. The weights add up to 1, so land stays in 0..1.
        const float land = FractalNoise(std::cos(angle) * 2.2f + 5, y / height * 4.4f, 41, 5) * 0.6f +
                           FractalNoise(std::sin(angle) * 2.2f + 9, y / height * 4.4f, 57, 5) * 0.4f;
        // The cap's edge waves between 0.81 and 0.91 three times around the globe. Testing it
        // first puts ice over sea and land alike.
        if (lat > 0.86f + 0.05f * std::sin(angle * 3)) return Rgb(238, 242, 246);
        if (land < 0.53f) {
            // Shallow water along the coasts, deep blue further out.
            const float depth = std::clamp((0.53f - land) * 9, 0.0f, 1.0f);
            // The root darkens the water quickly off the coast: a depth of 0.25 is already halfway
            // to the deep blue.
            return Mix(Rgb(52, 120, 186), Rgb(20, 54, 124), std::sqrt(depth));
        }
        const float height01 = std::clamp((land - 0.53f) * 6, 0.0f, 1.0f);
        Colour green = Mix(Rgb(64, 132, 58), Rgb(38, 92, 44), lat);
        Colour dry = Rgb(176, 150, 96);
        // The dry tint is strongest at the equator, at 0.6, and is gone by lat = 0.45.
        Colour c = Mix(green, dry, std::clamp(1 - lat * 2.2f, 0.0f, 1.0f) * 0.6f);
        return Mix(c, Rgb(128, 112, 92), height01 * 0.7f);
    });
    return canvas.ToPicture();
}

image::Picture DrawLakeBackdrop(int width, int height) {
    const float w = float(width), h = float(height);
    Canvas canvas(width, height);
    canvas.Shade([&](float, float y) { return Mix(Rgb(70, 96, 168), Rgb(236, 188, 150), y / (h * 0.55f)); });
    // The hills end at 0.55h, exactly where the water starts below; change both together. Where
    // the ridge dips lower than that, sky meets water directly.
    canvas.FillShape([&](float x, float y) { return y > Ridge(x, w, h * 0.5f, h * 0.14f, 5) && y < h * 0.55f; },
                     [&](float, float y) { return Mix(Rgb(90, 84, 126), Rgb(56, 60, 96), y / h); });
    canvas.FillShape([&](float, float y) { return y >= h * 0.55f; },
                     [&](float, float y) { return Mix(Rgb(64, 80, 130), Rgb(24, 32, 70), (y - h * 0.55f) / (h * 0.45f)); });
    return canvas.ToPicture();
}

}  // namespace pictures
