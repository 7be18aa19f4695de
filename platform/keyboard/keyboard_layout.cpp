/*
 * Turns key events into text with an xkb state for the modifiers and a compose state for accents.
 * Load builds the xkb objects, each from the one before; Key filters the keycode, takes the text
 * from Press and then updates the modifiers. The compose state and pendingAccent belong together:
 * whatever completes, cancels or resets a sequence clears both.
 */
#include "platform/keyboard/keyboard_layout.h"

#include <bitset>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/keyboard/compose_table.h"
#include "platform/keyboard/dead_keys.h"

namespace keyboard {
namespace {

constexpr uint32_t kMaxKeycode = 256;  // the window system's keycodes are 8..255

// Characters above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
// D83D and lower ten bits DE00. Zero, which xkb returns for a key without a character, adds
// nothing.
void AppendUtf32(std::u16string& out, uint32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void AppendUtf8(std::u16string& out, const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p;
        int extra = 0;
        if (c >= 0xF0) { c &= 0x07; extra = 3; }
        else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
        else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
        ++p;
        // For é (C3 A9) the lead leaves 3, and 3 * 64 + 0x29 is 0xE9. The loop stops at a byte
        // that is no continuation, the terminator included, so a cut-off character is dropped and
        // nothing past the end is read.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3F);
        if (extra == 0) AppendUtf32(out, c);
    }
}

}  // namespace

struct Layout::Impl {
    std::string name;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    xkb_compose_table* composeTable = nullptr;
    xkb_compose_state* compose = nullptr;
    // Keycodes whose press has been passed to the xkb state and whose release has not.
    std::bitset<kMaxKeycode> held;
    char16_t pendingAccent = 0;  // accent of the dead key the compose sequence started with

    // The unref calls accept null, so a Load that fails halfway can simply drop its Impl.
    ~Impl() {
        xkb_compose_state_unref(compose);
        xkb_compose_table_unref(composeTable);
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }

    // The character of a key with the modifiers held now.
    void AppendKeyText(std::u16string& out, uint32_t keycode, xkb_keysym_t keysym) const {
        const char16_t accent = SpacingAccent(keysym);
        if (accent) out += accent;
        else AppendUtf32(out, xkb_state_key_get_utf32(state, keycode));
    }

    // Reads the xkb state without changing it; only the compose state and pendingAccent move here.
    KeyStroke Press(uint32_t keycode) {
        KeyStroke stroke;
        const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state, keycode);
        if (!compose) {
            // Without a compose table a dead key types its accent at once.
            AppendKeyText(stroke.text, keycode, keysym);
            return stroke;
        }
        if (xkb_compose_state_feed(compose, keysym) == XKB_COMPOSE_FEED_IGNORED) {
            return stroke;  // modifier keys take no part in a sequence and type nothing
        }
        switch (xkb_compose_state_get_status(compose)) {
        case XKB_COMPOSE_COMPOSING:
            stroke.deadKey = SpacingAccent(keysym);
            // A longer sequence keeps its first accent, while the stroke reports the accent of the
            // latest key.
            if (!pendingAccent) pendingAccent = stroke.deadKey;
            break;
        case XKB_COMPOSE_COMPOSED: {
            char utf8[64];
            if (xkb_compose_state_get_utf8(compose, utf8, sizeof(utf8)) > 0) {
                AppendUtf8(stroke.text, utf8);
            } else {
                // A table entry may name a keysym without giving a string; the text then comes
                // from the keysym.
                AppendUtf32(stroke.text, xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(compose)));
            }
            xkb_compose_state_reset(compose);
            // Left set, the old accent would be kept by the next sequence and typed if that one
            // were cancelled.
            pendingAccent = 0;
            break;
        }
        case XKB_COMPOSE_CANCELLED:
            // The accent stands alone, then the key types what it would have typed.
            if (pendingAccent) stroke.text += pendingAccent;
            // Acute then x gives "´x". A second dead key that does not combine types its own
            // accent here and does not start a new sequence.
            AppendKeyText(stroke.text, keycode, keysym);
            xkb_compose_state_reset(compose);
            pendingAccent = 0;
            break;
        case XKB_COMPOSE_NOTHING:
            AppendUtf32(stroke.text, xkb_state_key_get_utf32(state, keycode));
            break;
        }
        return stroke;
    }
};

Layout::Layout(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Layout::~Layout() {
    // Activate calls Reset on the outgoing layout, which works because m_impl is still alive in
    // the destructor's body.
    if (ActiveLayout() == this) Activate(nullptr);
}

std::unique_ptr<Layout> Layout::Load(const std::string& layout, const std::string& variant) {
    auto impl = std::make_unique<Impl>();
    impl->name = layout;
    // The user's XKB_DEFAULT_* settings describe the desktop's keyboard, not the one the program wants.
    impl->context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!impl->context) return nullptr;
    xkb_context_set_log_level(impl->context, XKB_LOG_LEVEL_CRITICAL);
    const xkb_rule_names names = {"evdev", "pc105", layout.c_str(), variant.c_str(), ""};
    impl->keymap = xkb_keymap_new_from_names(impl->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!impl->keymap) return nullptr;
    impl->state = xkb_state_new(impl->keymap);
    if (!impl->state) return nullptr;
    impl->composeTable = LoadComposeTable(impl->context);
    if (impl->composeTable) {
        impl->compose = xkb_compose_state_new(impl->composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    return std::unique_ptr<Layout>(new Layout(std::move(impl)));
}

const std::string& Layout::Name() const { return m_impl->name; }

bool Layout::HasDeadKeys() const { return m_impl->compose != nullptr; }

KeyStroke Layout::Key(uint32_t keycode, KeyDirection direction) {
    // The range check comes first because test on the bitset throws for 256 and above. Keycodes
    // the keymap does not name are ignored too.
    if (keycode >= kMaxKeycode || !xkb_keymap_key_get_name(m_impl->keymap, keycode)) return {};
    if (direction == KeyDirection::Released) {
        // A release that arrives after Reset finds no bit set and leaves the fresh state alone.
        if (m_impl->held.test(keycode)) {
            m_impl->held.reset(keycode);
            xkb_state_update_key(m_impl->state, keycode, XKB_KEY_UP);
        }
        return {};
    }
    // The characters come from the modifiers before this key; an auto-repeat is not a second press for
    // the modifier state.
    KeyStroke stroke = m_impl->Press(keycode);
    if (!m_impl->held.test(keycode)) {
        m_impl->held.set(keycode);
        xkb_state_update_key(m_impl->state, keycode, XKB_KEY_DOWN);
    }
    return stroke;
}

void Layout::Reset() {
    // A new state also drops locks such as Caps Lock, not just held keys. The old one is released
    // only once the new one exists, so the state pointer does not become null.
    xkb_state* fresh = xkb_state_new(m_impl->keymap);
    if (fresh) {
        xkb_state_unref(m_impl->state);
        m_impl->state = fresh;
    }
    m_impl->held.reset();
    if (m_impl->compose) xkb_compose_state_reset(m_impl->compose);
    m_impl->pendingAccent = 0;
}

}  // namespace keyboard
