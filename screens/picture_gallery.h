#pragma once
#include <cstdint>

#include "rlib/screen_rect.h"

// What the list editor hands the gallery strip when it shows it.
struct GalleryLayout {
    float startFraction;
    int32_t settingsRow;
    int32_t thumbPicture;  // interface picture slot of the scroll-bar thumb
    int32_t barPicture;    // 0 draws a plain box for the bar
    ScreenRect bar;
    float thumbWidth;
};

// The strip of gallery thumbnails below the list editor's scene, with its scroll bar. Seven of the
// catalogue's pictures show at a time; the learner scrolls the strip, picks a thumbnail to drag into the
// scene, or deletes the picture under the cursor.
class CPictureGallery {
public:
    static constexpr int kCells = 10;
    static constexpr int kVisibleCells = 7;
    static constexpr float kCellSize = 0.08f;
    static constexpr float kCellTop = 0.88f;
    static constexpr float kFirstCellLeft = 0.12f;
    static constexpr float kCellStep = 0.092f;

    struct Thumbnail {
        ScreenRect rect;
        int32_t textureId = -1;
        uint8_t bHighlighted = 0;
    };

    CPictureGallery() = default;
    ~CPictureGallery() = default;

    void Init(const GalleryLayout& layout);
    void SetPanelRect(float top, float left, float bottom, float right);
    void SetPictures(const int32_t* ids, int capacity);

    void Render();
    void DrawThumbnails();
    bool PickThumbnail(int* id);
    bool IsThumbnailSelected(int id) const;
    bool UpdateScrollBar();
    void SetScrollFraction(float fraction);
    float GetScrollFraction() const;

    bool IsMouseOverPanel() const;
    void SetCaption(const char16_t* text, float xOffset, float yOffset);
    void DisableScrollBar() { m_bBarEnabled = 0; }
    void EnableScrollBar() { m_bBarEnabled = 1; }
    bool IsScrollBarEnabled() const { return m_bBarEnabled != 0; }
    bool HasPositionChanged() const { return m_bPositionChanged != 0; }

    // For the list editor and the tests.
    int GetPictureCount() const { return m_nPictureCount; }
    int GetVisibleCount() const { return m_nVisibleCount; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    const Thumbnail& GetThumbnail(int cell) const { return m_Thumbnails[cell]; }
    float GetThumbX() const { return m_fThumbX; }
    const ScreenRect& GetBarRect() const { return m_rcBar; }

private:
    void ClearHighlights();

    float m_fStartFraction = 0.5f;
    float m_fCaptionOffset[2] = {0, 0};
    int32_t m_nSettingsRow = 3;
    int32_t m_nThumbPicture = 2;
    int32_t m_nBarPicture = 0;
    const int32_t* m_pPictureIds = nullptr;
    int32_t m_nCapacity = 0;
    int32_t m_nPictureCount = 0;
    int32_t m_nVisibleCount = 0;
    ScreenRect m_rcBar{0.97f, 0.12f, 0.985f, 0.85f};
    ScreenRect m_rcPanel{0.9f, 0.1f, 1.7f, 0.7f};
    Thumbnail m_Thumbnails[kCells];
    float m_fThumbX = 0.0f;
    float m_fThumbY = 0.0f;
    float m_fThumbWidth = 0.028f;
    float m_fThumbHeight = 0.018f;
    uint8_t m_bDraggingThumb = 0;
    uint8_t m_bBarEnabled = 1;
    uint8_t m_bPositionChanged = 0;
    char16_t m_szCaption[20] = {};
    int32_t m_nFirstVisible = 0;
};
