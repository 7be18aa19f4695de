/*
 * Feeds the text fields of a lesson one after another through a single Numbering, whose table of
 * seen characters spans all of them, so the order of the calls alone decides which number a
 * character gets.
 */
#include "tools/letter_meshes/glyph_numbering.h"

#include <algorithm>
#include <array>

namespace letter_meshes {
namespace {

constexpr size_t kMaxGlyphs = 255;

class Numbering {
public:
    // Stops at a zero or at the field's width, whichever comes first, so a text that fills its
    // field needs no terminator.
    void Add(const char16_t* text, size_t width) {
        for (size_t i = 0; i < width && text[i] != 0; ++i) {
            const char16_t c = text[i];
            if (c == u' ' || m_seen[c]) continue;
            m_seen[c] = true;
            // Past the last number a character keeps no glyph, as the program's own numbering does.
            if (m_order.size() < kMaxGlyphs) m_order.push_back(c);
        }
    }
    std::vector<char16_t> Take() { return std::move(m_order); }

private:
    // One flag for each char16_t value, so a character indexes it without a range check.
    std::array<bool, 65536> m_seen{};
    std::vector<char16_t> m_order;
};

}  // namespace

std::vector<char16_t> NumberGlyphs(const LessonData& lesson) {
    Numbering numbering;
    // A negative count is taken as 0; one above kMaxPhrases would read past the tables.
    const int count = std::clamp<int32_t>(lesson.nPhraseCount, 0, kMaxPhrases);
    for (int i = 0; i < count; ++i) {
        numbering.Add(lesson.szEnglish[i], kEnglishTextWidth);
        numbering.Add(lesson.phrases[i].szText, kPhraseTextWidth);
    }
    for (int k = 0; k < 4; ++k) {
        numbering.Add(lesson.szKeyRows[k], kKeyRowWidth);
        numbering.Add(lesson.szShiftKeyRows[k], kKeyRowWidth);
    }
    numbering.Add(lesson.szAccentList1, kKeyRowWidth);
    numbering.Add(lesson.szAccentList2, kKeyRowWidth);
    numbering.Add(u"_*", 2);
    return numbering.Take();
}

}  // namespace letter_meshes
