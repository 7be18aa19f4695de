#pragma once
#include <string>

#include "platform/image/picture.h"
#include "tools/pictures/canvas.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace pictures {

// One font file opened with FreeType: outline text for the drawn key caps, colour bitmaps for the emoji.
class FontFace {
public:
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool IsOpen() const { return m_face != nullptr; }
    bool HasGlyph(char32_t codePoint) const;

    // Draws ASCII text centred on cx with its baseline at `baseline`, `pixelHeight` high.
    void DrawCentredText(Canvas& canvas, const std::string& text, int pixelHeight, float cx, float baseline,
                         const Colour& colour) const;

    // The colour bitmap of one code point at the font's bitmap size nearest to `pixelSize`, straight alpha;
    // an empty picture when the font has no such glyph.
    image::Picture RenderColourGlyph(char32_t codePoint, int pixelSize) const;

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

}  // namespace pictures
