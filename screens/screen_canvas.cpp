/*
 * Passes canvas calls on to the font, draw and picture managers. The canvas holds no state and
 * looks up the manager's global pointer on every call, so it can be fetched before the managers
 * exist and starts drawing once they do.
 */
#include "screens/screen_canvas.h"

#include "rlib/draw_manager.h"
#include "rlib/font_manager.h"
#include "rlib/picture_manager.h"

namespace {

class CDeviceCanvas final : public ScreenCanvas {
public:
    void SetTextColour(uint32_t argb) override {
        if (g_pFontManager) g_pFontManager->SetTextColour(argb);
    }
    void SetScale(int slot, float x, float y) override {
        if (g_pFontManager) g_pFontManager->SetScale(slot, x, y);
    }
    void SetShadow(bool on) override {
        if (g_pFontManager) g_pFontManager->SetShadow(on ? 1 : 0);
    }
    void SetCaretColour(uint32_t argb) override {
        if (g_pFontManager) g_pFontManager->SetCaretColour(argb);
    }
    bool MeasureText(int slot, const char16_t* text, float* width, float* height) override {
        *width = 0;
        *height = 0;
        // The sizes are zeroed beforehand, so a caller that ignores the result still computes with
        // 0 when there is no font manager.
        return g_pFontManager && g_pFontManager->MeasureText(slot, text, width, height);
    }
    void DrawText(int slot, float x, float y, const char16_t* text, ScreenRect* bounds) override {
        if (!g_pFontManager) return;
        // Asking for bounds selects PlaceText, which takes the rectangle; plain drawing goes
        // through DrawText.
        if (bounds)
            g_pFontManager->PlaceText(slot, x, y, text, bounds, 1);
        else
            g_pFontManager->DrawText(slot, x, y, text);
    }
    void DrawTextWithCaret(float x, float y, const char16_t* text, int caretIndex, ScreenRect* bounds) override {
        // Stands in when the caller wants no bounds, so PlaceTextWithCaret gets a rectangle either
        // way.
        ScreenRect unused;
        if (g_pFontManager) g_pFontManager->PlaceTextWithCaret(x, y, text, bounds ? bounds : &unused, caretIndex);
    }
    void FillBox(float top, float left, float bottom, float right, uint32_t rgb, uint32_t alpha) override {
        if (g_pDrawManager) g_pDrawManager->FillBox(top, left, bottom, right, rgb, alpha);
    }
    void DrawFrame(float top, float left, float bottom, float right, float thickness, uint32_t rgb,
                   uint32_t alpha) override {
        if (g_pDrawManager) g_pDrawManager->DrawFrame(top, left, bottom, right, thickness, rgb, alpha);
    }
    void DrawPicture(int picture, float x, float y, float width, float height, uint32_t colour) override {
        // A picture number outside the slots draws nothing.
        if (!g_pPictureManager || picture < 0 || picture >= kPictureSlots) return;
        // The size is set per picture in a separate call, so it must come before the draw.
        g_pPictureManager->SetPictureSize(picture, width, height);
        g_pPictureManager->DrawPicture(picture, x, y, colour);
    }
};

}  // namespace

ScreenCanvas& DeviceCanvas() {
    // Built on the first call and kept until the program ends; callers must not delete it.
    static CDeviceCanvas canvas;
    return canvas;
}
