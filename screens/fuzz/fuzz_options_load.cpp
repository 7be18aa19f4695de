// Feeds arbitrary bytes to the options loader as options.txt, runs the start-up sequence over them and
// applies the result to the menus; the record must come out either as the file (with the session fields
// forced) or as the defaults, with every menu level snapped onto the menu.
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <memory>

#include "data/globals.h"
#include "data/learner_files.h"
#include "data/options_data.h"
#include "screens/frame_services.h"
#include "screens/tests/quiet_frame_services.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

std::unique_ptr<testing_support::TempInstallDir> g_dir;
OptionsData g_defaults;

bool OnMenu(float value, float low, float medium, float high) {
    return value == low || value == medium || value == high;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    g_Globals.InitPaths();
    g_Globals.SetDefaultOptions();
    g_defaults = g_OptionsData;
    if (ConnectFrameServices(QuietFrameServices(false)) != nullptr) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::WriteBytes("options.txt", data, size);
    std::memset(&g_OptionsData, 0, sizeof(g_OptionsData));  // as the static record starts
    g_Globals.SetDefaultOptions();
    const bool loaded = g_Globals.LoadOptions();
    std::filesystem::remove("options.txt.damaged");
    g_LearnerFiles.Clear();
    if (!loaded) g_Globals.SetDefaultOptions();

    const OptionsData& o = g_OptionsData;
    if (loaded != (size == sizeof(OptionsData) && std::memcmp(data + 88, "RKW", 4) == 0)) __builtin_trap();
    if (!loaded && std::memcmp(&o, &g_defaults, sizeof(o)) != 0) __builtin_trap();
    if (o.bHints != 0 || o.nIntroPage != 0 || o.bIntroOn != 0 || o.bShowScores != 1) __builtin_trap();

    g_Globals.ApplyOptions();
    if (!OnMenu(o.fSpeechVolume, 0.5f, 0.75f, 1.0f) || !OnMenu(o.fInterfaceVolume, 0.2f, 0.5f, 1.0f) ||
        !OnMenu(o.fTestSpeed, 0.0f, 0.5f, 1.0f)) {
        __builtin_trap();
    }
    return 0;
}
