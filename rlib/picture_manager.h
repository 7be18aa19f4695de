#pragma once
// The table of 2D interface pictures: textures of the texture cache with a size in viewport fractions,
// drawn through the draw manager. Slots 2 and 19 hold the scroll-bar pictures, slot 8 the loading bar.
#include <cstdint>

#include "rlib/screen_rect.h"

namespace gfx {
class Texture;
}

constexpr int kPictureSlots = 100;
constexpr int kPictureNameWidth = 32;

struct PictureSlot {
    int32_t textureId;  // -1 for an empty slot
    float width;
    float height;
    char szName[kPictureNameWidth];
    float x;  // where the last draw put the picture; -1 before the first
    float y;
};

class CPictureManager {
public:
    void Init();
    void LoadPicture(int slot, const char* name, float width, float height);
    int FreePicture(int slot);  // -1 for an empty slot
    void SetPictureSize(int slot, float width, float height);
    void DrawPicture(int slot, float x, float y, uint32_t colour);
    void DrawPicturePart(int slot, float x, float y, float fraction, uint32_t colour);
    void DrawPictureCentred(int slot);
    void DrawPictureFramed(int slot, float x, float y, uint32_t frameRgb);
    int GetPictureRect(int slot, ScreenRect* out) const;  // -1 when the slot was never drawn
    gfx::Texture* GetPictureTexture(int slot) const;
    const PictureSlot& GetSlot(int slot) const { return m_Slots[slot]; }
    void Unused() {}

private:
    bool Loaded(int slot) const { return slot >= 0 && slot < kPictureSlots && m_Slots[slot].textureId != -1; }

    PictureSlot m_Slots[kPictureSlots];
};

extern CPictureManager* g_pPictureManager;
