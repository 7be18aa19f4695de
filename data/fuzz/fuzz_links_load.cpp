// Feeds arbitrary bytes to the reader of common/links.txt: the addresses come out trimmed and one line each,
// as the text itself gives them, and a file past the reader's bound gives none.
#include <cstdint>
#include <memory>
#include <string>

#include "data/globals.h"
#include "data/link_settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

std::unique_ptr<testing_support::TempInstallDir> g_dir;
constexpr size_t kBound = 64 * 1024;

bool IsOneTrimmedLine(const std::string& value) {
    if (value.find('\n') != std::string::npos) return false;
    if (value.empty()) return true;
    for (char c : {value.front(), value.back()}) {
        if (c == ' ' || c == '\t' || c == '\r') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    g_Globals.InitPaths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::WriteBytes(std::string(g_Globals.GetCommonFolder()) + kLinkSettingsName, data, size);
    const LinkSettings links = LoadLinkSettings();
    const LinkSettings parsed =
        size > kBound ? LinkSettings{} : ParseLinkSettings(std::string(reinterpret_cast<const char*>(data), size));
    const std::string* values[] = {&links.webSite, &links.contact, &links.versionPage, &links.orderPage};
    const std::string* expected[] = {&parsed.webSite, &parsed.contact, &parsed.versionPage, &parsed.orderPage};
    for (size_t i = 0; i < 4; ++i) {
        if (!IsOneTrimmedLine(*values[i]) || *values[i] != *expected[i]) __builtin_trap();
    }
    return 0;
}
