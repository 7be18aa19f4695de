// Makes the pictures the program ships from the lists under content/pictures/:
//   picture_maker build <content folder> <installation folder> <emoji font> <text font>
//   picture_maker sheet <folder> <contact sheet .png>      (every picture of a folder on one page, to look at)
//   picture_maker seeds <folder>                             (small decoder inputs for the fuzz corpora)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_edit.h"
#include "platform/image/picture_encoder.h"
#include "tools/pictures/canvas.h"
#include "tools/pictures/drawings.h"
#include "tools/pictures/font_face.h"
#include "tools/pictures/gallery_list.h"
#include "tools/pictures/gallery_picture.h"
#include "tools/pictures/shipped_picture.h"

namespace fs = std::filesystem;
using namespace pictures;

namespace {

constexpr int kJpegQuality = 92;

bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Encodes by the output's extension; opaque pictures are kept clear of the texture cache's colour key.
std::vector<uint8_t> EncodeFor(const std::string& name, image::Picture picture) {
    if (EndsWith(name, ".jpg")) return EncodeOpaqueJpeg(std::move(picture), kJpegQuality);
    if (EndsWith(name, ".tga")) return image::EncodeTga32(picture);
    // Only the by-value copy changes, so the caller's picture keeps its colours. JPEG and TGA have
    // already returned above.
    KeepClearOfColourKey(picture);
    if (EndsWith(name, ".bmp")) return image::EncodeBmp24(picture);
    if (EndsWith(name, ".png")) return image::EncodePng(picture);
    return {};
}

// Maps the kind named in drawings.txt to its drawing function, so a new kind needs a branch here.
// The label and font matter to the two key kinds alone, and an unknown kind gives an empty
// picture.
image::Picture Draw(const std::string& kind, int width, int height, const std::string& label, const FontFace& text) {
    if (kind == "menu_backdrop") return DrawMenuBackdrop(width, height);
    if (kind == "loading_bar") return DrawLoadingBar(width, height);
    if (kind == "scroll_thumb") return DrawScrollThumb(width, height, false);
    if (kind == "scroll_thumb_warm") return DrawScrollThumb(width, height, true);
    if (kind == "key_cap") return DrawKeyCap(width, height, label, false, text);
    if (kind == "enter_key") return DrawKeyCap(width, height, label, true, text);
    if (kind == "earth_map") return DrawEarthMap(width, height);
    if (kind == "lake_backdrop") return DrawLakeBackdrop(width, height);
    return {};
}

// Makes the drawings first, then the gallery. Fonts that do not open or a missing list end the
// build at once, whereas a single picture that fails is reported and counted and the rest are
// still made. Drawings written before gallery.txt is found missing stay on disk.
int Build(const fs::path& content, const fs::path& app, const std::string& emojiPath, const std::string& textPath) {
    FontFace emoji(emojiPath), text(textPath);
    if (!emoji.IsOpen() || !text.IsOpen()) {
        std::fprintf(stderr, "picture_maker: cannot open the fonts %s and %s\n", emojiPath.c_str(), textPath.c_str());
        return 1;
    }
    int failures = 0;

    std::string drawings;
    if (!ReadText(content / "drawings.txt", drawings)) {
        std::fprintf(stderr, "picture_maker: no drawings.txt in %s\n", content.c_str());
        return 1;
    }
    std::istringstream lines(drawings);
    std::string line;
    while (std::getline(lines, line)) {
        // Here '#' marks a comment only at the start of a line, unlike in gallery.txt, where it
        // may follow an entry.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string output, kind, label;
        int width = 0, height = 0;
        // A line reads like "key.bmp key_cap 64 64 Esc". The label is optional and a single word,
        // as extraction stops at white space. If the width is not a number, both sizes stay 0 and
        // the label stays empty.
        fields >> output >> kind >> width >> height >> label;
        const std::vector<uint8_t> bytes = EncodeFor(output, Draw(kind, width, height, label, text));
        if (!WriteShippedFile((app / output).string(), bytes)) {
            std::fprintf(stderr, "picture_maker: could not make %s (%s)\n", output.c_str(), kind.c_str());
            ++failures;
        }
    }

    std::string list;
    if (!ReadText(content / "gallery.txt", list)) {
        std::fprintf(stderr, "picture_maker: no gallery.txt in %s\n", content.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    const std::vector<GalleryEntry> entries = ParseGalleryList(list, errors);
    for (const std::string& error : errors) std::fprintf(stderr, "picture_maker: gallery.txt %s\n", error.c_str());
    // Each rejected line counts as a failure, so the exit code is 1 even when all the accepted
    // entries are drawn.
    failures += static_cast<int>(errors.size());
    for (const GalleryEntry& entry : entries) {
        const std::string name = "common/pictures/" + entry.word + ".jpg";
        // The ".jpg" in the name is what makes EncodeFor choose JPEG.
        if (!WriteShippedFile((app / name).string(), EncodeFor(name, RenderGalleryPicture(emoji, entry.codePoint)))) {
            std::fprintf(stderr, "picture_maker: no picture for %s (U+%X)\n", entry.word.c_str(), unsigned(entry.codePoint));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int Sheet(const fs::path& folder, const fs::path& output) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting gives each file a repeatable cell and number.
    std::sort(files.begin(), files.end());
    constexpr int kCell = 136, kColumns = 12;
    // Rounds up, so 25 files take (25 + 11) / 12 = 3 rows; an empty folder still gets one row.
    const int rows = std::max(1, int(files.size() + kColumns - 1) / kColumns);
    Canvas sheet(kCell * kColumns, kCell * rows, Rgb(60, 60, 60));
    for (size_t i = 0; i < files.size(); ++i) {
        image::Picture picture, fitted;
        // A file that cannot be read leaves its cell blank, since positions follow i and later
        // pictures do not move up.
        if (!image::LoadPictureFile(files[i].string(), picture)) {
            std::printf("%s: not readable\n", files[i].filename().c_str());
            continue;
        }
        // Pictures are shrunk but not enlarged: 256x64 becomes 128x32, while 40x40 stays as it is.
        const float scale = std::min(1.0f, 128.0f / std::max(picture.width, picture.height));
        // The lower limit of 1 rescues thin pictures: 1000x2 scales to a height of 0.256, which
        // would truncate to 0.
        const int w = std::max(1, int(picture.width * scale)), h = std::max(1, int(picture.height * scale));
        if (!image::ResizePicture(picture, w, h, fitted)) continue;
        // The offset of 4 centres the 128-pixel limit in a 136-pixel cell. File 13 lands in column
        // 1 of row 1, at (140, 140).
        sheet.Paste(fitted, int(i % kColumns) * kCell + 4, int(i / kColumns) * kCell + 4);
        std::printf("%3zu %s\n", i, files[i].filename().c_str());
    }
    return WriteShippedFile(output.string(), image::EncodePng(sheet.ToPicture())) ? 0 : 1;
}

int Seeds(const fs::path& root) {
    // A few small pictures of each format with odd sizes and alpha, so the fuzzers start from valid files.
    Canvas canvas(13, 7, Colour{0, 0, 0, 0});
    // The circle leaves the corners transparent, has alpha 0.8 inside and softer values on its
    // rim, so the samples carry varied alpha.
    canvas.FillShape([](float x, float y) { return InsideCircle(x, y, 6, 3.5f, 3.2f); }, Rgb(220, 80, 40, 0.8f));
    const image::Picture small = canvas.ToPicture();
    const image::Picture backdrop = DrawMenuBackdrop(24, 16);
    // `target` is the folder under the root that receives the file. The bytes come straight from
    // the encoders, without the colour-key step of EncodeFor.
    struct Seed {
        const char* target;
        const char* name;
        std::vector<uint8_t> bytes;
    } seeds[] = {
        {"fuzz_jpeg_decoder", "small.jpg", image::EncodeJpeg(small, 80)},
        {"fuzz_jpeg_decoder", "backdrop.jpg", image::EncodeJpeg(backdrop, 60)},
        {"fuzz_png_decoder", "small.png", image::EncodePng(small)},
        {"fuzz_png_decoder", "backdrop.png", image::EncodePng(backdrop)},
        {"fuzz_bmp_tga_decoder", "small.bmp", image::EncodeBmp24(small)},
        {"fuzz_bmp_tga_decoder", "small.tga", image::EncodeTga32(small)},
        {"fuzz_bmp_tga_decoder", "backdrop.tga", image::EncodeTga32(backdrop)},
    };
    for (const Seed& seed : seeds) {
        // Unlike Build, this stops at the first file that cannot be written.
        if (!WriteShippedFile((root / seed.target / seed.name).string(), seed.bytes)) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name is left out, so "build" with its four paths makes five arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "build") return Build(args[1], args[2], args[3], args[4]);
    if (args.size() == 3 && args[0] == "sheet") return Sheet(args[1], args[2]);
    if (args.size() == 2 && args[0] == "seeds") return Seeds(args[1]);
    std::fprintf(stderr, "usage: picture_maker build <content> <app> <emoji font> <text font>\n"
                         "       picture_maker sheet <folder> <out.png>\n"
                         "       picture_maker seeds <folder>\n");
    // 2 means a wrong command line; the commands themselves return 1 when they fail.
    return 2;
}
