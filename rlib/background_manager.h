#pragma once
// Full-view background pictures in numbered slots; the main menu shows slot 18.
class CTextureManager;
class CDrawManager;

constexpr int kBackgroundSlots = 40;
constexpr int kBackgroundNameWidth = 32;
constexpr int kMainMenuBackground = 18;

struct BackgroundSlot {
    int textureId;
    char szName[kBackgroundNameWidth];  // the last 31 characters of the picture's name
};

class CBackgroundManager {
public:
    int InitManager(CTextureManager* textures, CDrawManager* draw);
    int LoadPicture(int slot, const char* name);  // from the common folder, at the file's own size
    int ReleasePicture(int slot);                 // -1 for an empty slot
    void ReleaseAllPictures();
    void DrawPicture(int slot);                   // over the whole viewport
    int GetTextureId(int slot) const;
    const char* GetName(int slot) const;
    void Unused() {}

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kBackgroundSlots; }

    CTextureManager* m_pTextureManager = nullptr;
    CDrawManager* m_pDrawManager = nullptr;
    BackgroundSlot m_Slots[kBackgroundSlots] = {};
};

extern CBackgroundManager* g_pBackgroundManager;
