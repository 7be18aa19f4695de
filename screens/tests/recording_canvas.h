#pragma once
#include <string>
#include <vector>

#include "data/wide_text.h"
#include "screens/screen_canvas.h"

// A canvas that keeps every text and box it is asked to draw. A text is measured as 0.01 of the view's
// width per character at scale 1 and 0.03 high, so tests can place and cut texts exactly.
class RecordingCanvas : public ScreenCanvas {
public:
    struct Text {
        int slot;
        float x, y;
        std::string text;
        uint32_t colour;
        float scale;
        bool shadow;
        int caret;  // -1 without a caret
    };
    struct Box {
        std::string kind;  // "fill", "frame" or "picture"
        float top, left, bottom, right;
        uint32_t colour;  // rgb for boxes, the sprite colour for pictures
        uint32_t alpha;
        int picture;
    };

    void SetTextColour(uint32_t argb) override { colour = argb; }
    void SetScale(int, float x, float) override { scale = x; }
    void SetShadow(bool on) override { shadow = on; }
    void SetCaretColour(uint32_t argb) override { caretColour = argb; }
    bool MeasureText(int, const char16_t* text, float* width, float* height) override {
        *width = static_cast<float>(WideLength(text)) * 0.01f * scale;
        *height = 0.03f * scale;
        return true;
    }
    void DrawText(int slot, float x, float y, const char16_t* text, ScreenRect* bounds) override {
        texts.push_back({slot, x, y, WideToUtf8(text), colour, scale, shadow, -1});
        Bound(x, y, text, bounds);
    }
    void DrawTextWithCaret(float x, float y, const char16_t* text, int caretIndex, ScreenRect* bounds) override {
        texts.push_back({0, x, y, WideToUtf8(text), colour, scale, shadow, caretIndex});
        Bound(x, y, text, bounds);
    }
    void FillBox(float top, float left, float bottom, float right, uint32_t rgb, uint32_t alpha) override {
        boxes.push_back({"fill", top, left, bottom, right, rgb, alpha, -1});
    }
    void DrawFrame(float top, float left, float bottom, float right, float, uint32_t rgb, uint32_t alpha) override {
        boxes.push_back({"frame", top, left, bottom, right, rgb, alpha, -1});
    }
    void DrawPicture(int picture, float x, float y, float width, float height, uint32_t sprite) override {
        boxes.push_back({"picture", y, x, y + height, x + width, sprite, sprite >> 24, picture});
    }

    static size_t WideLength(const char16_t* text) {
        size_t n = 0;
        while (text && text[n]) ++n;
        return n;
    }

    std::vector<Text> texts;
    std::vector<Box> boxes;
    uint32_t colour = 0;
    float scale = 1.0f;
    bool shadow = false;
    uint32_t caretColour = 0;

private:
    void Bound(float x, float y, const char16_t* text, ScreenRect* bounds) {
        if (!bounds) return;
        float w = 0, h = 0;
        MeasureText(0, text, &w, &h);
        *bounds = ScreenRect{y, x, y + h, x + w};
    }
};
