#pragma once
#include <cstdint>

#include "rlib/screen_rect.h"

// The 2D drawing that the hints, the screens' text helpers and the in-scene controls do over the scene:
// texts in a font slot, filled boxes, frames and interface pictures, all in viewport fractions. The program
// draws through the font, draw and picture managers (DeviceCanvas); tests hand their own to see what would
// be drawn without a device.
class ScreenCanvas {
public:
    virtual ~ScreenCanvas() = default;
    virtual void SetTextColour(uint32_t argb) = 0;
    virtual void SetScale(int slot, float x, float y) = 0;
    virtual void SetShadow(bool on) = 0;
    virtual void SetCaretColour(uint32_t argb) = 0;
    virtual bool MeasureText(int slot, const char16_t* text, float* width, float* height) = 0;
    // Draws at (x, y); the text's bounds go into *bounds when it is given.
    virtual void DrawText(int slot, float x, float y, const char16_t* text, ScreenRect* bounds) = 0;
    // Draws with a caret before the character at caretIndex.
    virtual void DrawTextWithCaret(float x, float y, const char16_t* text, int caretIndex, ScreenRect* bounds) = 0;
    virtual void FillBox(float top, float left, float bottom, float right, uint32_t rgb, uint32_t alpha) = 0;
    virtual void DrawFrame(float top, float left, float bottom, float right, float thickness, uint32_t rgb,
                           uint32_t alpha) = 0;
    // An interface picture sized width x height at (x, y) with the sprite colour.
    virtual void DrawPicture(int picture, float x, float y, float width, float height, uint32_t colour) = 0;
};

// The canvas on the program's managers; a manager that does not exist makes its drawing a no-op.
ScreenCanvas& DeviceCanvas();
