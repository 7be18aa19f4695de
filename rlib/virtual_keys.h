#pragma once
// Key numbers of the 256-entry key table the input manager polls, and the translation of the
// hardware keycodes the scene view receives (X11 keycodes: evdev codes plus 8) into them.
#include <cstdint>

namespace vk {
constexpr uint8_t LeftButton = 0x01;
constexpr uint8_t RightButton = 0x02;
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Tab = 0x09;
constexpr uint8_t Return = 0x0D;
constexpr uint8_t Shift = 0x10;
constexpr uint8_t Ctrl = 0x11;
constexpr uint8_t Escape = 0x1B;
constexpr uint8_t Space = 0x20;
constexpr uint8_t PageUp = 0x21;
constexpr uint8_t PageDown = 0x22;
constexpr uint8_t End = 0x23;
constexpr uint8_t Home = 0x24;
constexpr uint8_t Left = 0x25;
constexpr uint8_t Up = 0x26;
constexpr uint8_t Right = 0x27;
constexpr uint8_t Down = 0x28;
constexpr uint8_t Insert = 0x2D;
constexpr uint8_t Delete = 0x2E;
constexpr uint8_t F1 = 0x70;
}  // namespace vk

// 0 for a keycode the program does not poll (letters arrive as typed characters instead).
uint8_t VirtualKeyFromHardwareKeycode(uint32_t keycode);
