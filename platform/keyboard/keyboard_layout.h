#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The program's own keyboard layouts. A layout is an xkb keymap ("es", "gb", ...) compiled from the
// system's xkb data, with the locale's compose table for dead keys. It turns the hardware keycodes of the
// scene view's key events into the characters the learner types; the desktop's layout is never changed, so
// other programs and the toolkit's own dialogs keep the user's layout.
//
// Keycodes are xkb keycodes, the numbers the window system reports as a key's hardware code (on GTK
// `GdkEventKey::hardware_keycode`, which wxWidgets gives as `wxKeyEvent::GetRawKeyFlags()`): the Linux
// input code plus 8. Feed every press and release, modifier keys included, so that Shift, AltGr and the
// locks are followed; an auto-repeated press is fed as another press.

namespace keyboard {

enum class KeyDirection { Pressed, Released };

// What one key event gives the program's text input.
struct KeyStroke {
    // Characters typed: usually none or one. A dead key followed by a key it does not combine with gives
    // its accent and then that key's character, as a typist expects.
    std::u16string text;
    // Non-zero when the key was a dead key that now waits for its letter: its spacing accent ("´" for the
    // acute, "¨" for the diaeresis). The text is empty then.
    char16_t deadKey = 0;
};

class Layout {
public:
    // Compiles the keymap of an xkb layout name (with an optional variant). Null when the keymap cannot be
    // compiled (no xkb data, unknown name). Dead keys work whenever a compose table is found; without one
    // the layout still types every plain character.
    static std::unique_ptr<Layout> Load(const std::string& layout, const std::string& variant = "");
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const std::string& Name() const;
    bool HasDeadKeys() const;  // a compose table was found

    KeyStroke Key(uint32_t keycode, KeyDirection direction);

    // Forgets held keys, latched modifiers and a waiting dead key, for when the view loses the focus and
    // misses the releases.
    void Reset();

    struct Impl;

private:
    explicit Layout(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The layout the program's text input goes through; null when none is active. A layout that is destroyed
// while active is deactivated first.
void Activate(Layout* layout);
Layout* ActiveLayout();

// One key event of the scene view through the active layout. With no active layout (no keymap could be
// loaded) a press gives the character the toolkit delivered, `toolkitChar`, when it is non-zero.
KeyStroke TranslateKey(uint32_t keycode, KeyDirection direction, char16_t toolkitChar);

}  // namespace keyboard
