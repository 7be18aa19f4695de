#pragma once
#include <cstdint>
#include <string>

#include "data/record_types.h"
#include "rlib/screen_rect.h"
#include "screens/picture_gallery.h"
#include "screens/screen.h"

// The list editor (screen 3): the learner builds the current list as a mind map. Words come from the word
// picker: a picked word waits, with the cross cursor, for the next click, which drops it into the list at
// the point under the cursor (a click on the picker cancels it). Pictures come from the gallery strip along
// the bottom of the view: dragged from a thumbnail into the scene they become picture frames; the Add
// Picture box imports a picture file into the gallery, Delete over a thumbnail removes one.
class CEditMindmapScreen : public CScreen {
public:
    static constexpr int kSettleFrames = 5;
    static constexpr float kDropDistance = 30.0f;
    static constexpr size_t kMaxPictureFileName = 60;
    static constexpr ScreenRect kAddPictureBox{0.88f, 0.765f, 0.96f, 0.845f};

    CEditMindmapScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;

    // 1 deletes the object under the mouse, 0 the selected one; no question is asked.
    void DeleteObject(int flag);
    // 1 enlarges, 0 shrinks the selected object by a tenth; a size the object refuses leaves it.
    void ScaleSelectedObject(int flag);
    // Colour dialog for the selected side of the selected object.
    void ChooseSelectedWordColour();
    // Colour dialog for one side of every word of the list: 0 the English text, 1 the foreign text.
    void ChooseSideColour(int flag);

    // Still once the frames after entry have settled, while no gallery picture is dragged.
    bool IsStill() const override { return m_nSettleFrames == 0 && m_bDraggingPicture == 0; }
    bool IsStripShown() const { return m_bStripShown != 0; }
    int GetSelectedObject() const { return m_nSelectedObject; }
    bool IsDraggingPicture() const { return m_bDraggingPicture != 0; }
    const CPictureGallery& Gallery() const { return m_Gallery; }
    // The word row and the model row the last drops filled, -1 before any.
    int GetLastDroppedRow() const { return m_nLastDroppedRow; }
    int GetLastDroppedShape() const { return m_nLastDroppedShape; }

    // The copy a chosen picture file becomes in the gallery folder; empty when the file's name is refused
    // (60 characters or more, no extension, not a plain name).
    static std::string GalleryCopyName(const std::string& chosenPath);

private:
    void UpdateSelectionTools();
    void UpdateSelection();
    void InitPictureGallery();
    void UpdatePictureGallery();
    void DrawDraggedPicture();
    void DrawPictureGallery();
    void DropPickedWord();
    void AddPictureFromFile();
    void DeleteGalleryPicture(int id);
    void DropDraggedPicture();
    bool PostUpdate() { return false; }

    CPictureGallery m_Gallery;
    uint8_t m_bStripShown = 0;
    int32_t m_nSelectedObject = -1;
    int32_t m_nSettleFrames = kSettleFrames;
    int32_t m_nSelectedSide = 0;
    uint8_t m_bDraggingPicture = 0;
    int32_t m_nDraggedPicture = -1;
    ScreenRect m_rcAddPicture = kAddPictureBox;
    uint8_t m_bColourDialogOpen = 0;
    uint32_t m_CustomColours[16] = {};
    int32_t m_nLastDroppedRow = -1;
    int32_t m_nLastDroppedShape = -1;
};
