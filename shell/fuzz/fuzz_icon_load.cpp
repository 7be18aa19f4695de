// Feeds arbitrary bytes to the reader of the bar pictures and frame icons in common/icons/: whatever the
// file holds, the picture comes out of the size the bar asks for.
#include <cstdint>
#include <filesystem>
#include <memory>

#include <wx/log.h>

#include "shell/bar_pictures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {
std::unique_ptr<testing_support::TempInstallDir> g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    std::filesystem::create_directories("common/icons");
    wxLog::EnableLogging(false);  // the PNG reader's complaints about each damaged input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::WriteBytes("common/icons/fuzz.png", data, size);
    for (const wxSize wanted : {wxSize(16, 16), wxSize(32, 32)}) {
        const wxImage image = LoadBarImage("fuzz", wanted);
        if (!image.IsOk() || image.GetSize() != wanted) __builtin_trap();
    }
    return 0;
}
