/*
 * Keeps one process-wide callback table and forwards info field texts through it, so a table must
 * be connected before the first text is shown.
 */
#include "mindmap/info_field.h"

#include <cstdio>
#include <cstdlib>

namespace {

InfoFieldServices g_InfoField{};

}  // namespace

const char* ConnectInfoFieldServices(const InfoFieldServices& services) {
    if (!services.ShowTextInInfoField) return "ShowTextInInfoField";
    // Reached only with a filled entry, so a refused table leaves the earlier connection in place.
    g_InfoField = services;
    return nullptr;
}

void DisconnectInfoFieldServices() { g_InfoField = InfoFieldServices{}; }

void ShowTextInInfoField(const char16_t* text, uint32_t colour) {
    if (!g_InfoField.ShowTextInInfoField) {
        std::fprintf(stderr, "tavelion: the info field services were called before start-up connected them\n");
        std::abort();
    }
    g_InfoField.ShowTextInInfoField(text, colour);
}
