#include "platform/keyboard/keyboard_layout.h"

namespace keyboard {
namespace {
// A plain pointer, so that it needs no construction or destruction among the program's statics.
Layout* g_active = nullptr;
}  // namespace

void Activate(Layout* layout) {
    if (g_active && g_active != layout) g_active->Reset();
    g_active = layout;
}

Layout* ActiveLayout() { return g_active; }

KeyStroke TranslateKey(uint32_t keycode, KeyDirection direction, char16_t toolkitChar) {
    if (g_active) return g_active->Key(keycode, direction);
    KeyStroke stroke;
    if (direction == KeyDirection::Pressed && toolkitChar) stroke.text += toolkitChar;
    return stroke;
}

}  // namespace keyboard
