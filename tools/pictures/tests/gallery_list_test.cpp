/*
 * Checks the gallery word list at two levels. The first test feeds the parser a small list made of
 * good and bad lines, and looks at which entries survive and which errors are reported. The second
 * reads the list kept in the content folder and requires that it parses without errors, has a
 * sensible length, and names only code points the colour emoji font can draw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/pictures/font_face.h"
#include "tools/pictures/gallery_list.h"

using pictures::GalleryEntry;
using pictures::ParseGalleryList;

namespace {
const char* const kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

std::string ReadContentFile(const char* name) {
    // The path starts from this source file, so three steps up lead from the tests folder to the
    // root. A file that cannot be opened gives an empty string rather than an error; the lower
    // bound on the entry count is what notices that.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../../content/pictures" / name;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(GalleryListTest, ReadsWordsAndCodePointsAndReportsEveryBadLine) {
    const std::string text =
        "# comment line\n"
        "\n"
        "perro   U+1F415   # a dog\n"
        "gato U+1f408\n"
        "perro U+1F436\n"                        // twice
        "earth U+1F30D\n"                        // the globe texture's name
        "shift U+2B06\n"                         // a keyboard key's name
        "Perro U+1F415\n"                        // not lower case
        "pi\xC3\xB1" "a U+1F34D\n"               // not ASCII
        "vaca\n"                                 // no code point
        "vaca 1F404\n"                           // no U+
        "vaca U+1F404 extra\n"                   // too many fields
        "vaca U+XYZ\n"                           // not hexadecimal
        "vaca U+110000\n"                        // beyond Unicode
        + std::string(55, 'a') + " U+1F600\n"    // 59 characters with ".jpg"
        + std::string(54, 'b') + " U+1F600\n";   // 58: still fits
    std::vector<std::string> errors;
    const std::vector<GalleryEntry> entries = ParseGalleryList(text, errors);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].word, "perro");
    EXPECT_EQ(entries[0].codePoint, U'\U0001F415');
    EXPECT_EQ(entries[1].word, "gato");
    EXPECT_EQ(entries[1].codePoint, U'\U0001F408');
    EXPECT_EQ(entries[2].word, std::string(54, 'b'));
    // One error for each bad line, in the order of the text: index 0 is the repeat, 1 and 2 the
    // reserved names, and 10 the word of 55 letters.
    ASSERT_EQ(errors.size(), 11u);
    EXPECT_NE(errors[0].find("line 5"), std::string::npos);
    EXPECT_NE(errors[0].find("twice"), std::string::npos);
    EXPECT_NE(errors[1].find("reserved"), std::string::npos);
    EXPECT_NE(errors[2].find("reserved"), std::string::npos);
    EXPECT_NE(errors[10].find("too long"), std::string::npos);
}

TEST(GalleryListTest, TheShippedListIsCleanAndEveryWordHasAColourGlyph) {
    std::vector<std::string> errors;
    const std::vector<GalleryEntry> entries = ParseGalleryList(ReadContentFile("gallery.txt"), errors);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(entries.size(), 120u);
    EXPECT_LE(entries.size(), 250u);  // the catalogue's capacity; more would never be shown
    const pictures::FontFace emoji(kEmojiFont);
    ASSERT_TRUE(emoji.IsOpen());
    for (const GalleryEntry& entry : entries) EXPECT_TRUE(emoji.HasGlyph(entry.codePoint)) << entry.word;
}
