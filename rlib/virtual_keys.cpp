/*
 * Maps X11 keycodes to the key table's numbers with a plain switch; it holds no state.
 */
#include "rlib/virtual_keys.h"

uint8_t VirtualKeyFromHardwareKeycode(uint32_t keycode) {
    switch (keycode) {
        // X11 adds 8 to the evdev code, so Backspace, evdev 14, arrives as 22.
        case 22: return vk::Backspace;
        case 23: return vk::Tab;
        case 36:             // Return
        case 104: return vk::Return;  // keypad Enter
        // Both Shift keys share one number, as do both Ctrl keys, so callers cannot tell left from
        // right.
        case 50:             // left Shift
        case 62: return vk::Shift;    // right Shift
        case 37:             // left Ctrl
        case 105: return vk::Ctrl;    // right Ctrl
        case 9: return vk::Escape;
        case 65: return vk::Space;
        case 112: return vk::PageUp;
        case 117: return vk::PageDown;
        case 115: return vk::End;
        case 110: return vk::Home;
        case 113: return vk::Left;
        case 111: return vk::Up;
        case 114: return vk::Right;
        case 116: return vk::Down;
        case 118: return vk::Insert;
        case 119: return vk::Delete;
        case 67: return vk::F1;
        default: return 0;
    }
}
