/*
 * Scrolls, draws and picks from a row of picture thumbnails. The thumb's x position is the one
 * record of the scroll state: UpdateScrollBar moves it, and DrawThumbnails turns it into the
 * number of pictures to skip. Drawing also fills the cells with their rectangles and picture ids,
 * and PickThumbnail tests the mouse against these, so a pick answers for the strip as last drawn.
 * Init and SetPictures supply the layout and the catalogue first.
 */
#include "screens/picture_gallery.h"

#include <algorithm>

#include "data/screen_settings.h"
#include "data/wide_text.h"
#include "rlib/draw_manager.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/picture_manager.h"
#include "rlib/texture_manager.h"

namespace {

// The comparisons are strict, so a point exactly on an edge is outside.
bool Inside(const ScreenRect& r, float x, float y) { return r.left < x && x < r.right && r.top < y && y < r.bottom; }

}  // namespace

void CPictureGallery::Init(const GalleryLayout& layout) {
    m_fStartFraction = layout.startFraction;
    m_nSettingsRow = layout.settingsRow;
    m_nThumbPicture = layout.thumbPicture;
    m_nBarPicture = layout.barPicture;
    m_rcBar = layout.bar;
    m_fThumbWidth = layout.thumbWidth;
    const float barHeight = m_rcBar.bottom - m_rcBar.top;
    m_fThumbHeight = barHeight * 1.2f;
    if (g_pPictureManager) g_pPictureManager->SetPictureSize(m_nThumbPicture, m_fThumbWidth, m_fThumbHeight);
    // The thumb is a fifth taller than the bar, and half of that goes above it: a bar from 0.97 to
    // 0.985 gets a thumb 0.018 high starting at 0.9685.
    m_fThumbY = m_rcBar.top - (barHeight / 5) / 2;
    // This needs the bar rectangle and thumb width set above.
    SetScrollFraction(m_fStartFraction);
    m_bDraggingThumb = 0;
    m_bBarEnabled = 1;
    m_szCaption[0] = 0;
    m_nFirstVisible = 0;
}

void CPictureGallery::SetPanelRect(float top, float left, float bottom, float right) {
    m_rcPanel = {top, left, bottom, right};
}

void CPictureGallery::SetPictures(const int32_t* ids, int capacity) {
    // The array is kept by pointer, not copied, so it must live as long as the gallery draws from
    // it.
    m_pPictureIds = ids;
    // A null array or a negative capacity gives 0, which keeps the loops from touching the
    // pointer.
    m_nCapacity = ids ? std::max(capacity, 0) : 0;
    m_nPictureCount = 0;
    // An id of -1 marks an empty slot: {4, -1, 9} counts as two pictures.
    for (int i = 0; i < m_nCapacity; ++i) m_nPictureCount += ids[i] != -1 ? 1 : 0;
    ClearHighlights();
}

void CPictureGallery::ClearHighlights() {
    for (Thumbnail& cell : m_Thumbnails) cell.bHighlighted = 0;
}

float CPictureGallery::GetScrollFraction() const {
    const float span = m_rcBar.right - m_rcBar.left - m_fThumbWidth;
    // A thumb as wide as the bar has no room to travel; returning here avoids dividing by zero.
    if (span <= 0) return 0.0f;
    return std::clamp((m_fThumbX - m_rcBar.left) / span, 0.0f, 1.0f);
}

void CPictureGallery::SetScrollFraction(float fraction) {
    // A negative fraction, or a thumb wider than the bar, leaves the thumb at the left end.
    m_fThumbX = std::max(m_rcBar.left, m_rcBar.left + fraction * (m_rcBar.right - m_rcBar.left - m_fThumbWidth));
}

bool CPictureGallery::UpdateScrollBar() {
    // Cleared before the early return, so a disabled bar doesn't go on reporting an old change.
    m_bPositionChanged = 0;
    if (!m_bBarEnabled || !g_pInputManager) return false;
    const float before = m_fThumbX;
    float x = 0, y = 0;
    g_pInputManager->GetMousePos(&x, &y);
    const ScreenRect thumb{m_rcBar.top, m_fThumbX, m_rcBar.bottom, m_fThumbX + m_fThumbWidth};
    // Once begun, a drag goes on while the button is held, even when the cursor leaves the thumb.
    if (Inside(thumb, x, y) || m_bDraggingThumb) {
        if (g_pInputManager->IsLeftButtonHeld()) {
            m_bDraggingThumb = 1;
            float dx = 0, dy = 0;
            g_pInputManager->GetMouseDelta(&dx, &dy);
            m_fThumbX = std::clamp(m_fThumbX + dx, m_rcBar.left, m_rcBar.right - m_fThumbWidth);
        } else {
            m_bDraggingThumb = 0;
        }
    } else if (Inside(m_rcBar, x, y) && g_pInputManager->IsLeftButtonHeld()) {
        // A press on the bare bar brings the thumb's left edge to the cursor; GetScrollFraction
        // limits a position past the end of travel to 1.
        m_fThumbX = x;
    }
    m_bPositionChanged = m_fThumbX != before ? 1 : 0;
    return m_bPositionChanged != 0;
}

void CPictureGallery::Render() {
    if (g_pDrawManager) {
        if (m_nBarPicture != 0 && g_pPictureManager) {
            g_pPictureManager->DrawPicture(m_nBarPicture, m_rcBar.left, m_rcBar.top,
                                           m_bBarEnabled ? 0xFF000000u : 0x30000000u);
        } else {
            g_pDrawManager->FillBox(m_rcBar.top, m_rcBar.left, m_rcBar.bottom, m_rcBar.right, 0xFF0000,
                                    m_bBarEnabled ? 144 : 48);
        }
    }
    if (g_pPictureManager) {
        g_pPictureManager->DrawPicture(m_nThumbPicture, m_fThumbX, m_fThumbY,
                                       m_bBarEnabled ? 0xA0000000u : 0x20000000u);
    }
    // The row indexes the colour table, so one outside it draws no caption.
    if (m_szCaption[0] != 0 && g_pFontManager && m_nSettingsRow >= 0 && m_nSettingsRow < kScreenSettingRows) {
        const int column = m_bBarEnabled ? kActiveTextColour : kIdleCaptionColour;
        g_pFontManager->SetTextColour(g_ScreenSettings.colours[m_nSettingsRow][column]);
        g_pFontManager->DrawText(0, m_rcBar.left + m_fCaptionOffset[0], m_rcBar.top + m_fCaptionOffset[1],
                                 m_szCaption);
    }
    DrawThumbnails();
}

void CPictureGallery::DrawThumbnails() {
    // With 27 pictures and the thumb halfway, 20 * 0.5 skips ten. With fewer than seven the
    // product is zero or negative, nothing is skipped and the strip starts at the first picture.
    const int first = static_cast<int>(static_cast<float>(m_nPictureCount - kVisibleCells) * GetScrollFraction());
    // A highlight belongs to a cell, not a picture; after a scroll it would mark the wrong one.
    if (first != m_nFirstVisible) ClearHighlights();
    m_nFirstVisible = first;
    m_nVisibleCount = 0;
    int skipped = 0;
    int cell = 0;
    for (int slot = 0; slot < m_nCapacity && cell < kVisibleCells; ++slot) {
        const int id = m_pPictureIds[slot];
        // Empty slots are passed over before the skip count, so the scroll position counts
        // pictures and not slots.
        if (id == -1) continue;
        if (skipped < first) {
            ++skipped;
            continue;
        }
        Thumbnail& thumb = m_Thumbnails[cell];
        const float left = kFirstCellLeft + kCellStep * static_cast<float>(cell);
        thumb.rect = {kCellTop, left, kCellTop + kCellSize, left + kCellSize};
        thumb.textureId = id;
        if (g_pDrawManager) {
            if (thumb.bHighlighted) {
                // Drawn before the cell's own box and 0.007 larger on each side, so just a border
                // remains visible.
                g_pDrawManager->FillBox(thumb.rect.top - 0.007f, thumb.rect.left - 0.007f,
                                        thumb.rect.bottom + 0.007f, thumb.rect.right + 0.007f, 0xFFFFFF, 153);
            }
            g_pDrawManager->FillBox(thumb.rect.top, thumb.rect.left, thumb.rect.bottom, thumb.rect.right, 0xFFFFFF,
                                    255);
            unsigned width = 0, height = 0;
            float w = kCellSize, h = kCellSize;
            if (g_pTextureManager && g_pTextureManager->GetTextureSize(id, &width, &height) && width > 0 &&
                height > 0) {
                // The longer side fills the cell and the other keeps the proportion: 200 by 100
                // becomes 0.08 by 0.04, centred with 0.02 above and below. A picture of unknown
                // size fills the whole square.
                if (width > height) {
                    h = kCellSize * static_cast<float>(height) / static_cast<float>(width);
                } else {
                    w = kCellSize * static_cast<float>(width) / static_cast<float>(height);
                }
            }
            g_pDrawManager->DrawSprite(id, left + (kCellSize - w) / 2, kCellTop + (kCellSize - h) / 2, w, h, false, 0,
                                       0);
        }
        // While the thumb is dragged no thumbnail can be picked.
        if (!m_bDraggingThumb) ++m_nVisibleCount;
        ++cell;
    }
}

bool CPictureGallery::PickThumbnail(int* id) {
    *id = -1;
    if (!g_pInputManager) return false;
    float x = 0, y = 0;
    g_pInputManager->GetMousePos(&x, &y);
    for (int cell = 0; cell < m_nVisibleCount; ++cell) {
        if (Inside(m_Thumbnails[cell].rect, x, y)) {
            // Clearing first keeps at most one cell highlighted. A click that hits no cell leaves
            // the highlight as it was.
            ClearHighlights();
            m_Thumbnails[cell].bHighlighted = 1;
            *id = m_Thumbnails[cell].textureId;
            return true;
        }
    }
    return false;
}

bool CPictureGallery::IsThumbnailSelected(int id) const {
    for (int cell = 0; cell < m_nVisibleCount; ++cell) {
        if (m_Thumbnails[cell].textureId == id) return m_Thumbnails[cell].bHighlighted != 0;
    }
    return false;
}

bool CPictureGallery::IsMouseOverPanel() const {
    return g_pInputManager && g_pInputManager->IsMouseInRect(m_rcPanel);
}

void CPictureGallery::SetCaption(const char16_t* text, float xOffset, float yOffset) {
    m_fCaptionOffset[0] = xOffset;
    m_fCaptionOffset[1] = yOffset;
    // The buffer holds 19 characters and the terminator; a longer caption is dropped whole, not
    // cut.
    if (!text || WideLength(text) >= 20) {
        m_szCaption[0] = 0;
        return;
    }
    WideCopy(m_szCaption, 20, text);
}
