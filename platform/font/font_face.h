#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font/glyph_image.h"

namespace font {

// The size a character takes in a line: its advance and the height of the text cell.
struct CharExtent {
    int width = 0, height = 0;
};

// One TrueType face at one pixel size, rendered with grey antialiasing. A character's cell starts at the
// top of the line: the baseline lies Ascent() pixels below its top and the cell is CellHeight() tall,
// the face's Windows ascent and descent (or its ascender and descender when it has no such metrics).
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // `pixel_height` is the em height in pixels. Empty on a missing or unreadable file.
    static std::unique_ptr<FontFace> OpenFile(const std::string& path, int pixel_height);
    static std::unique_ptr<FontFace> OpenBytes(std::vector<uint8_t> bytes, int pixel_height);

    int PixelHeight() const { return m_pixelHeight; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int CellHeight() const { return m_ascent + m_descent; }
    bool HasChar(char32_t c) const;

    CharExtent MeasureChar(char32_t c) const;
    // Draws c with its cell's top left corner at (x, y), clipped to the image. Opaque first clears the
    // cell to black; the glyph's coverage is then added (saturating), so overhangs into a neighbour's
    // cell keep what is there.
    void DrawChar(char32_t c, int x, int y, CoverageImage& image, bool opaque) const;
    void DrawChar(char32_t c, int x, int y, ColourImage& image, bool opaque) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    static std::unique_ptr<FontFace> Open(std::unique_ptr<Impl> impl, int pixel_height);
    template <typename Image, typename Put>
    void Draw(char32_t c, int x, int y, Image& image, bool opaque, Put put) const;

    std::unique_ptr<Impl> m_impl;
    int m_pixelHeight = 0;
    int m_ascent = 0;
    int m_descent = 0;
};

}  // namespace font
