// Start-up's picture loading: the interface pictures (background, scroll-bar pictures, loading bar) and a
// gallery of 250 pictures of 128x128 made the way the shipped ones are, decoded alone and loaded through the
// texture cache on the headless device. Target: under 300 ms for the whole load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "platform/gfx/egl_headless_surface.h"
#include "platform/image/picture_decoder.h"
#include "platform/image/picture_edit.h"
#include "platform/image/picture_encoder.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"
#include "tools/pictures/drawings.h"
#include "tools/pictures/font_face.h"
#include "tools/pictures/gallery_list.h"
#include "tools/pictures/gallery_picture.h"
#include "tools/pictures/shipped_picture.h"

namespace {

// Both the number of pictures MakeInstallation is asked to write and the number the gallery must
// report after a load, so one change here moves both together.
constexpr int kGalleryPictures = 250;
// MakeInstallation must write each file named here: it adds these names to the list it returns,
// and the decode benchmark opens every path in that list.
const char* const kInterfacePictures[] = {"common/backgr1.jpg", "common/scrolbar.tga", "common/scrolbar1.tga",
                                          "common/Loading.jpg"};

// Writes the pictures under relative paths, so both callers create their TempInstallDir first. The
// returned list holds the gallery paths first and then the four interface pictures: 250 gallery
// pictures give 254 paths.
std::vector<std::string> MakeInstallation(int galleryPictures) {
    std::vector<std::string> paths;
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../content/pictures/gallery.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    const std::vector<pictures::GalleryEntry> entries = pictures::ParseGalleryList(text.str(), errors);
    const pictures::FontFace emoji("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    // The list of entries is reused from its start when it is shorter than the number asked for.
    // With 100 entries, pictures 0 and 100 show the same drawing, and the index added to the word
    // keeps their file names apart. The check for an empty list also keeps the modulo from
    // dividing by zero.
    for (int i = 0; i < galleryPictures && !entries.empty(); ++i) {
        const pictures::GalleryEntry& entry = entries[i % entries.size()];
        const std::string path = "common/pictures/" + entry.word + std::to_string(i) + ".jpg";
        testing_support::WriteBytes(path, pictures::EncodeOpaqueJpeg(pictures::RenderGalleryPicture(emoji, entry.codePoint), 92));
        paths.push_back(path);
    }
    testing_support::WriteBytes("common/backgr1.jpg", pictures::EncodeOpaqueJpeg(pictures::DrawMenuBackdrop(1024, 768), 92));
    testing_support::WriteBytes("common/scrolbar.tga", image::EncodeTga32(pictures::DrawScrollThumb(64, 32, false)));
    testing_support::WriteBytes("common/scrolbar1.tga", image::EncodeTga32(pictures::DrawScrollThumb(64, 32, true)));
    testing_support::WriteBytes("common/Loading.jpg", pictures::EncodeOpaqueJpeg(pictures::DrawLoadingBar(512, 64), 92));
    paths.insert(paths.end(), std::begin(kInterfacePictures), std::end(kInterfacePictures));
    return paths;
}

// Making the files stays outside the loop. An iteration reads, decodes and colour-keys every file
// on the CPU, with no device or texture involved.
void BM_DecodeGalleryAndInterfacePictures(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    const std::vector<std::string> paths = MakeInstallation(kGalleryPictures);
    for (auto _ : state) {
        size_t texels = 0;
        for (const std::string& path : paths) {
            image::Picture picture;
            if (!image::LoadPictureFile(path, picture)) state.SkipWithError(("cannot load " + path).c_str());
            image::ApplyColourKey(picture);
            // Four bytes make one texel, so a 128x128 picture adds 16384. The sum gives
            // DoNotOptimize a result that depends on the decoded pictures.
            texels += picture.bgra.size() / 4;
        }
        benchmark::DoNotOptimize(texels);
    }
    state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_DecodeGalleryAndInterfacePictures)->Unit(benchmark::kMillisecond);

void BM_LoadInterfacePicturesAndGallery(benchmark::State& state) {
    testing_support::TempInstallDir dir;
    MakeInstallation(kGalleryPictures);
    std::string error;
    auto surface = gfx::EglHeadlessSurface::Create(800, 600, &error);
    // The null check comes first, so the device is never started on a surface that was not
    // created.
    if (!surface || StartDisplayDevice(surface.get(), {0, 0, 800, 600}, {0, 0, 800, 600}) != 0) {
        state.SkipWithError(("no headless device: " + error).c_str());
        return;
    }
    g_Globals.InitPaths();
    CEngineAssembly engine;
    AddRlibManagers(engine);
    // The same selection goes to Create, Init and Destroy, so what is taken down after an
    // iteration is what was set up before it.
    const EngineSelection managers = EngineSelection::Only(
        {EngineManager::Texture, EngineManager::Draw, EngineManager::Picture, EngineManager::Background});
    for (auto _ : state) {
        // The managers are made anew for each iteration with the clock stopped, so their start and
        // end are not counted as picture loading.
        state.PauseTiming();
        engine.Create(managers);
        if (!engine.Init(managers)) state.SkipWithError("the picture managers did not start");
        state.ResumeTiming();

        g_Globals.StartLoadingScreen();
        g_Globals.LoadInterfaceResources();
        g_Globals.EndLoadingScreen();

        state.PauseTiming();
        // Counts only the gallery: the four interface pictures lie in common/, not in
        // common/pictures/. The gallery is then freed while the managers still exist, before
        // Destroy.
        if (g_Globals.GetGalleryCount() != kGalleryPictures) state.SkipWithError("the gallery did not fill");
        g_Globals.FreeGallery();
        engine.Destroy(managers);
        state.ResumeTiming();
    }
    // Runs while the surface is still alive, as the local surface is destroyed only when the
    // function returns.
    ReleaseDisplayDevice();
}
BENCHMARK(BM_LoadInterfacePicturesAndGallery)->Unit(benchmark::kMillisecond);

}  // namespace
