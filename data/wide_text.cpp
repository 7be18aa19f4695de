/*
 * Works on zero-terminated UTF-16 texts: measuring, copying, comparing without case, cleaning up
 * in place and converting to and from UTF-8. The removal functions share RemoveIf and differ only
 * in the test they pass it, while the comparison folds through WideToLower. Except for Utf8ToWide,
 * which takes a sized view, and WideCopy, which also stops at its capacity, the functions find the
 * end of their input by its zero unit. Malformed input to the conversions turns into U+FFFD.
 */
#include "data/wide_text.h"

#include <cstdint>

size_t WideLength(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

void WideCopy(char16_t* dest, size_t capacity, const char16_t* source) {
    // With no room even for the terminator, nothing is written; a capacity of 1 gives an empty
    // text.
    if (capacity == 0) return;
    size_t i = 0;
    for (; i + 1 < capacity && source[i] != 0; ++i) dest[i] = source[i];
    dest[i] = 0;
}

char16_t WideToLower(char16_t c) {
    // Letters outside the two ranges come back unchanged, so Ā (0x100) and ā (0x101) stay
    // different.
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // Latin-1 capitals À..Þ except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

int WideCompareNoCase(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        const int ca = WideToLower(*a);
        const int cb = WideToLower(*b);
        // A shorter text ends here, because its zero differs from the other's unit: "ab" against
        // "a" gives 98 - 0. Neither pointer therefore runs past its terminator.
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}

namespace {

// The write position never overtakes the read position, so the text can be compacted in its own
// buffer. Units behind the new terminator keep their old values.
template <typename Drop>
void RemoveIf(char16_t* text, Drop drop) {
    char16_t* out = text;
    for (const char16_t* in = text; *in != 0; ++in) {
        if (!drop(*in)) *out++ = *in;
    }
    *out = 0;
}

}  // namespace

void RemovePunctuation(char16_t* text) {
    RemoveIf(text, [](char16_t c) {
        switch (c) {
            case u'!': case u'\'': case u',': case u'-': case u'.': case u'?':
            case 0x00A1: case 0x00BF: case 0x2019:
                return true;
            default:
                return false;
        }
    });
}

void RemoveCommasAndQuestionMarks(char16_t* text) {
    RemoveIf(text, [](char16_t c) { return c == u',' || c == u'?'; });
}

void RemoveSpaces(char16_t* text) {
    RemoveIf(text, [](char16_t c) { return c == u' '; });
}

void TrimTrailingWhitespace(char16_t* text) {
    size_t n = WideLength(text);
    // Stopping at one unit keeps the first even if it is whitespace, so three spaces become one,
    // and an empty text is never indexed at n - 1.
    while (n > 1) {
        const char16_t c = text[n - 1];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') break;
        text[--n] = 0;
    }
}

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    // No sequence yields more units than it has bytes (four bytes give two units), so this is
    // always enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<uint8_t>(utf8[i]);
        // These defaults stand when no branch below matches: one bad byte gives one U+FFFD, and
        // decoding resumes at the next byte.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        // Tells whether the byte k places on exists and has the continuation form 10xxxxxx; the
        // bounds test comes first, so a cut-off sequence is not read past its end.
        auto cont = [&](size_t k) {
            return i + k < utf8.size() && (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        };
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
            cp = ((b0 & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
            len = 2;
            // Rejects overlong forms: C1 81 would decode to 0x41, which fits in one byte. Both
            // bytes are consumed for a single U+FFFD.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = ((b0 & 0x0Fu) << 12) | ((static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu);
            len = 3;
            // Surrogate values are refused as well, since they stand for characters only in pairs.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = ((b0 & 0x07u) << 18) | ((static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<uint8_t>(utf8[i + 3]) & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        i += len;
        if (cp >= 0x10000) {
            // For example, U+1F642 leaves 0xF642, whose upper bits give 0xD83D and lower ten bits
            // 0xDE42.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string WideToUtf8(const char16_t* text) {
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i) {
        uint32_t cp = text[i];
        // Looking one unit ahead stays inside the text: at worst it meets the terminator, which is
        // no low surrogate.
        if (cp >= 0xD800 && cp <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner is written as U+FFFD, the bytes EF BF BD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // For example, U+4E2D becomes E4 B8 AD.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
