// Reading and decoding the whole picture gallery (250 pictures of 128x128, made the way the shipped ones are)
// and the interface pictures, as start-up does before they become textures. Target: under 300 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_edit.h"
#include "platform/image/picture_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"
#include "tools/pictures/drawings.h"
#include "tools/pictures/font_face.h"
#include "tools/pictures/gallery_list.h"
#include "tools/pictures/gallery_picture.h"
#include "tools/pictures/shipped_picture.h"

namespace {

constexpr int kGalleryPictures = 250;

std::vector<std::string> MakeInstallation() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../content/pictures/gallery.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const std::vector<pictures::GalleryEntry> entries = pictures::ParseGalleryList(text.str(), errors);
    const pictures::FontFace emoji("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    std::vector<std::string> paths;
    for (int i = 0; i < kGalleryPictures && !entries.empty(); ++i) {
        const pictures::GalleryEntry& entry = entries[i % entries.size()];
        const std::string path = "common/pictures/" + entry.word + std::to_string(i) + ".jpg";
        testing_support::WriteBytes(path, pictures::EncodeOpaqueJpeg(pictures::RenderGalleryPicture(emoji, entry.codePoint), 92));
        paths.push_back(path);
    }
    testing_support::WriteBytes("common/backgr1.jpg", pictures::EncodeOpaqueJpeg(pictures::DrawMenuBackdrop(1024, 768), 92));
    testing_support::WriteBytes("common/scrolbar.tga", image::EncodeTga32(pictures::DrawScrollThumb(64, 32, false)));
    testing_support::WriteBytes("common/scrolbar1.tga", image::EncodeTga32(pictures::DrawScrollThumb(64, 32, true)));
    testing_support::WriteBytes("common/Loading.jpg", pictures::EncodeOpaqueJpeg(pictures::DrawLoadingBar(512, 64), 92));
    for (const char* name : {"common/backgr1.jpg", "common/scrolbar.tga", "common/scrolbar1.tga", "common/Loading.jpg"})
        paths.push_back(name);
    return paths;
}

void BM_DecodeGalleryAndInterfacePictures(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    const std::vector<std::string> paths = MakeInstallation();
    for (auto _ : state) {
        size_t texels = 0;
        for (const std::string& path : paths) {
            image::Picture picture;
            if (!image::LoadPictureFile(path, picture)) state.SkipWithError(("cannot load " + path).c_str());
            image::ApplyColourKey(picture);
            texels += picture.bgra.size() / 4;
        }
        benchmark::DoNotOptimize(texels);
    }
    state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_DecodeGalleryAndInterfacePictures)->Unit(benchmark::kMillisecond);

}  // namespace
