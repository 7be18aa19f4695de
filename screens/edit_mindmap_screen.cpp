/*
 * Runs the list editor's frame loop, in which words and pictures are placed, selected, recoloured,
 * scaled and deleted. Update first counts down a few settling frames, then handles at most one
 * delete or panel request, then picture import, gallery dragging, word dropping and the tool
 * buttons, and lets the object manager pick last. The selection lives in the object manager;
 * m_nSelectedObject is a copy that UpdateSelectionTools brings back in step, so commands arriving
 * between frames call it first. Render draws the scene, then the gallery strip, then the picture
 * being dragged.
 */
#include "screens/scene_scenery.h"
#include "screens/edit_mindmap_screen.h"

#include <cmath>
#include <cstdio>

#include "data/gallery_names.h"
#include "data/globals.h"
#include "data/list_record.h"
#include "data/plain_name.h"
#include "data/screen_settings.h"
#include "data/wide_text.h"
#include "platform/sys/record_file.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/light_manager.h"
#include "rlib/draw_manager.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/texture_manager.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/list_rows.h"
#include "screens/run_state.h"

namespace {

constexpr char16_t kPictureNotAdded[] = u"This picture could not be added to the gallery.";
constexpr char16_t kPictureFrameMesh[] = u"pictureframe";
constexpr int kSettingsRow = 3;

// False without an input manager, so code that has passed this test may use g_pInputManager
// without checking it again.
bool LeftPressed() { return g_pInputManager && g_pInputManager->WasLeftButtonPressed(); }

void SetSelectionButtons(bool on) {
    for (ButtonFlag flag : {kButtonEnlarge, kButtonDelete, kButtonShrink, kButtonColour}) MainFrame().SetButtonFlag(flag, on);
}

}  // namespace

CEditMindmapScreen::CEditMindmapScreen() { m_nId = kEditMindmapScreenId; }

// Puts every piece of editing state back to its start, so that no half-finished drag, picked word
// or panel request from an earlier visit carries over. The scenery and the gallery are set up
// again on each entry.
bool CEditMindmapScreen::Enter(int) {
    if (g_pText3DManager) g_pText3DManager->EnableKeyboard(false);
    if (g_pObjectManager) {
        g_pObjectManager->SetEditMode(true);
        g_pObjectManager->SetDrawShapes(true);
        g_pObjectManager->ShowAllSide1Text(true);
        g_pObjectManager->ShowAllSide0Text(true);
        g_pObjectManager->ClearAnswerMarks();
        g_pObjectManager->DeselectAll();
    }
    if (g_pLightManager) g_pLightManager->PlaceAtCamera(kEditMindmapScreenId);
    g_RunState.bAddWordsRequest = 0;
    g_RunState.bAddPicturesRequest = 0;
    g_RunState.nHelpTopic = kHelpListEditor;
    ResetCamera();
    EnterSceneScenery(kEditMindmapScreenId);
    InitPictureGallery();
    m_nSelectedObject = -1;
    // Update swallows this many frames before it takes input, and keeps the selection empty
    // meanwhile, so a click still under way on entry selects nothing that lasts.
    m_nSettleFrames = kSettleFrames;
    m_bDraggingPicture = 0;
    m_nDraggedPicture = -1;
    g_RunState.bWordPicked = 0;
    m_bColourDialogOpen = 0;
    m_rcAddPicture = kAddPictureBox;
    // An empty list opens with the word picker.
    if (g_ListRecords[g_Globals.GetCurrentListSlot()].nWordCount == 0) {
        // The menu mark and the picker are set as a pair, as in the request branch of Update;
        // setting one alone would let the mark disagree with what is on the screen.
        CheckMenuCommand(cmd::kEditAddWords, 1);
        MainFrame().ShowWordPicker(true);
    }
    return true;
}

void CEditMindmapScreen::InitPictureGallery() {
    m_Gallery.Init({0.5f, kSettingsRow, 2, 0, {0.97f, 0.12f, 0.985f, 0.85f}, 0.028f});
    m_Gallery.SetPanelRect(0.9f, 0.1f, 1.7f, 0.7f);
    // The gallery is handed the global picture table and its capacity. Import and delete hand it
    // over again after they change the table.
    m_Gallery.SetPictures(g_Globals.GetGalleryPictures(), g_Globals.GetGalleryCapacity());
    m_bStripShown = 0;
}

bool CEditMindmapScreen::Update(ScreenId* next) {
    *next = kEditMindmapScreenId;
    // False is returned while settling, and the request flags are left untouched, so a menu
    // request made now is handled on the first normal frame.
    if (m_nSettleFrames > 0) {
        --m_nSettleFrames;
        if (g_pObjectManager) g_pObjectManager->DeselectAll();
        return false;
    }
    const FrameServices& frame = MainFrame();
    // One chain, so a frame does one of these things. A panel request that arrives together with a
    // delete keeps its flag and is taken on the next frame.
    if (g_pInputManager && (g_pInputManager->WasDeletePressed() || g_pInputManager->WasRightButtonPressed())) {
        DeleteObject(1);
    } else if (g_RunState.bAddPicturesRequest) {
        g_RunState.bAddPicturesRequest = 0;
        CheckMenuCommand(cmd::kEditAddWords, 0);
        CheckMenuCommand(cmd::kEditAddPictures, 0);
        // The request is a toggle: a shown strip is hidden, a hidden one is shown. Both menu marks
        // were cleared above, so only the opening path has to set one.
        if (m_bStripShown) {
            m_bStripShown = 0;
        } else {
            CheckMenuCommand(cmd::kEditAddPictures, 1);
            // The scene selection is dropped when the strip opens, because UpdateSelectionTools
            // closes the strip as soon as it sees a newly selected shape.
            if (g_pObjectManager) g_pObjectManager->DeselectAll();
            m_nSelectedObject = -1;
            m_bStripShown = 1;
        }
    } else if (g_RunState.bAddWordsRequest) {
        g_RunState.bAddWordsRequest = 0;
        CheckMenuCommand(cmd::kEditAddWords, 0);
        CheckMenuCommand(cmd::kEditAddPictures, 0);
        // The toggle asks the picker itself whether it is visible instead of keeping a flag here,
        // so it stays right when the picker was shown elsewhere, as Enter does for an empty list.
        if (frame.IsWordPickerVisible()) {
            frame.ShowWordPicker(false);
        } else {
            frame.ShowWordPicker(true);
            CheckMenuCommand(cmd::kEditAddWords, 1);
            if (g_pObjectManager) g_pObjectManager->DeselectAll();
            m_nSelectedObject = -1;
            m_bStripShown = 0;
        }
    }
    // These steps come before UpdateSelectionTools so that an object dropped in this frame already
    // has its buttons enabled in this frame.
    AddPictureFromFile();
    PostUpdate();
    UpdatePictureGallery();
    DropPickedWord();
    UpdateSelectionTools();
    // The click that closed a colour dialog, a click on the picker while a word waits, and the button held
    // while a gallery picture is dragged up into the scene are not the scene's: a word the picture passes
    // over must not be picked up and moved with it.
    const bool overPicker = g_RunState.bWordPicked && frame.IsCursorOverWordPicker();
    if (!m_bColourDialogOpen && !overPicker && !m_bDraggingPicture && g_pObjectManager)
        g_pObjectManager->UpdateAndPick(kEditMindmapScreenId);
    // The waiting-word cursor is set again on every frame, after picking has run, and stays until
    // DropPickedWord clears the flag and puts cursor 0 back.
    if (g_RunState.bWordPicked) {
        g_Globals.SetCursorKind(6);
        frame.ApplyCursor(6);
    }
    UpdateSceneScenery(kEditMindmapScreenId);
    return true;
}

// With flag 1 the id comes from the object under the mouse and the selection is only a starting
// value; with 0 it is the selection, which may be -1 and then nothing happens. After a successful
// delete the selection is cleared on both sides, since the old id no longer names this object.
void CEditMindmapScreen::DeleteObject(int flag) {
    if (!g_pObjectManager) return;
    // A command between frames acts on the selection the last pass made, not on the one before it.
    if (flag == 0) UpdateSelectionTools();
    int id = m_nSelectedObject;
    if (flag == 1 && !g_pObjectManager->GetHoveredObject(&id)) return;
    if (id < 0 || !g_pObjectManager->DeleteObject(id)) return;
    m_nSelectedObject = -1;
    g_pObjectManager->DeselectAll();
}

// The step is added to each axis, not multiplied, so proportions shift: 0.4, 0.2, 0.1 enlarged
// becomes 0.5, 0.3, 0.2. Any flag other than 1 shrinks.
void CEditMindmapScreen::ScaleSelectedObject(int flag) {
    if (!g_pObjectManager) return;
    UpdateSelectionTools();
    if (!g_pObjectManager->GetObject(m_nSelectedObject)) return;
    float x = 0, y = 0, z = 0;
    g_pObjectManager->GetObjectScale(m_nSelectedObject, &x, &y, &z, 0);
    const float step = flag == 1 ? 0.1f : -0.1f;
    g_pObjectManager->SetObjectScale(m_nSelectedObject, x + step, y + step, z + step, 0);
}

// The dialog opens on the list's colour for new words on that side, not on the colour the object
// has now. Cancelling leaves the object unchanged, and the list's own colour is not altered here.
void CEditMindmapScreen::ChooseSelectedWordColour() {
    if (!g_pObjectManager) return;
    UpdateSelectionTools();
    if (!g_pObjectManager->GetObject(m_nSelectedObject)) return;
    const int side = m_nSelectedSide == 1 ? 1 : 0;
    const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    ArgbColour chosen = list.newWordColour[side];
    // Raised only for the length of the dialog call; if Update runs while the dialog is open, it
    // skips picking in the scene.
    m_bColourDialogOpen = 1;
    const bool ok = MainFrame().ChooseColour(list.newWordColour[side], chosen, m_CustomColours);
    m_bColourDialogOpen = 0;
    if (!ok) return;
    // The colour is packed as 0xAARRGGBB and taken apart by shifts: 0x00FF8040 gives red 255,
    // green 128, blue 64. The alpha byte is ignored and 255 is passed, so the text is opaque.
    g_pObjectManager->SetObjectColour(m_nSelectedObject, static_cast<uint8_t>((chosen >> 16) & 0xFF),
                                      static_cast<uint8_t>((chosen >> 8) & 0xFF), static_cast<uint8_t>(chosen & 0xFF),
                                      255, side);
}

// Brings the selected id, the selected side, the tool buttons and the three selection notes in
// line with the object manager. The notes are cleared first and at most one is set again, so an
// early return leaves none of them on.
void CEditMindmapScreen::UpdateSelectionTools() {
    NoteTextSelected(false);
    NoteShapeSelected(false);
    NoteOtherSelected(false);
    if (!g_pObjectManager) return;
    CObjectManager& objects = *g_pObjectManager;
    // A selection that has left the view is given up before the manager is asked, so the commands
    // do not act on an object the user cannot see.
    if (m_nSelectedObject >= 0 && objects.IsOutOfView(m_nSelectedObject)) {
        objects.Deselect(m_nSelectedObject);
        m_nSelectedObject = -1;
    }
    int id = -1;
    // Side 0 is asked first and wins; side 1 counts only when side 0 has no selection.
    const bool side0 = objects.GetSelection(0, &id);
    if (!side0 && !objects.GetSelection(1, &id)) {
        SetSelectionButtons(false);
        m_nSelectedObject = -1;
        return;
    }
    const int side = side0 ? 0 : 1;
    // The buttons are enabled for every selection, also one the drop of a new word made before this
    // step could notice a change.
    SetSelectionButtons(true);
    // Only a change of object or side gets here, so a shape that merely stays selected does not
    // close the strip again on each frame.
    if (id != m_nSelectedObject || side != m_nSelectedSide) {
        m_nSelectedSide = side;
        m_nSelectedObject = id;
        if (objects.GetObjectType(id) == kSceneObjectShape) m_bStripShown = 0;
    }
    const int type = objects.GetObjectType(id);
    if (type == kSceneObjectWord) {
        NoteTextSelected(true);
    } else if (type == kSceneObjectShape) {
        NoteShapeSelected(true);
    } else {
        NoteOtherSelected(true);
    }
}

// Called from Render, after the picking of Update, so a word being dragged becomes the selected
// one in the same frame. The info field shows the word's side 0 text and is emptied for a shape or
// for no selection.
void CEditMindmapScreen::UpdateSelection() {
    if (!g_pObjectManager) return;
    CObjectManager& objects = *g_pObjectManager;
    const int dragged = SceneObjects().draggedId;
    if (IsDragInProgress() && objects.IsWord(dragged)) {
        if (m_nSelectedObject < 0) SetSelectionButtons(true);
        m_nSelectedObject = dragged;
    }
    if (m_nSelectedObject >= 0 && objects.IsWord(m_nSelectedObject)) {
        objects.ShowSide0TextInInfo(m_nSelectedObject);
    } else {
        MainFrame().SetInfoField(u"", kFieldBlack);
    }
}

// Works in two stages. A selected picker row first raises bWordPicked and returns, so the click
// that chose the row is not also taken as the drop; a later click then places the word or, over
// the picker, cancels it.
void CEditMindmapScreen::DropPickedWord() {
    const FrameServices& frame = MainFrame();
    if (!g_RunState.bWordPicked) {
        if (frame.IsWordPickerVisible() && frame.GetWordPickerSelection() >= 0) g_RunState.bWordPicked = 1;
        return;
    }
    if (!LeftPressed()) return;
    // The flag and the cursor are reset before any of the exits below, so a cancelled or refused
    // drop does not leave a word waiting.
    g_RunState.bWordPicked = 0;
    g_Globals.SetCursorKind(0);
    frame.ApplyCursor(0);
    if (frame.IsCursorOverWordPicker()) {
        frame.SetWordPickerSelection(-1);
        return;
    }
    // The row must be read before the picker's selection is cleared. If it stayed selected, the
    // next frame would pick the same word up again.
    const int row = frame.GetWordPickerSelection();
    frame.SetWordPickerSelection(-1);
    if (row < 0) return;
    int added = -1;
    // The picker's row is a place in the sorted order, so it is translated to a word index before
    // the word is added.
    const int id = g_pMindMapManager ? g_pMindMapManager->AddWord(g_Globals.GetSortedWordIndex(row), &added) : -1;
    if (id < 0) return;  // a full list takes no more words
    m_nLastDroppedRow = added;
    float x = 0.0f, y = 0.0f;
    if (g_pCameraManager) {
        float fx = 0.5f, fy = 0.5f;
        g_pInputManager->GetMousePos(&fx, &fy);
        g_pCameraManager->CursorToWorld(fx, fy, &x, &y);
    }
    // The object keeps its position in the row, so this places both.
    g_pObjectManager->SetObjectPosition(id, x, y, kDropDistance, false);
    g_pObjectManager->Select(id);
    m_nSelectedObject = id;
}

// Keeps the part after the last slash and swaps its extension for .bmp: photos/cat.jpg becomes
// cat.bmp in the pictures folder, and a.b.png becomes a.b.bmp. A name such as .png, with its only
// dot in front, is refused because nothing would be left before the extension.
std::string CEditMindmapScreen::GalleryCopyName(const std::string& chosenPath) {
    const size_t slash = chosenPath.find_last_of('/');
    const std::string file = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    if (file.size() >= kMaxPictureFileName) return {};
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return {};
    const std::string copy = file.substr(0, dot) + ".bmp";
    if (!IsGalleryName(copy.c_str())) return {};
    return std::string(g_Globals.GetPicturesFolder()) + copy;
}

// Reacts to a click in the Add Picture box while the strip is shown and the gallery has room, the
// same conditions under which DrawPictureGallery draws the box. Closing the file dialog without a
// choice changes nothing.
void CEditMindmapScreen::AddPictureFromFile() {
    if (!LeftPressed() || !m_bStripShown || g_Globals.IsGalleryFull()) return;
    if (!g_pInputManager->IsMouseInRect(m_rcAddPicture)) return;
    std::string chosen;
    if (!MainFrame().ChoosePictureFile(chosen)) return;
    const std::string copy = GalleryCopyName(chosen);
    // A refused name and a failed import both end as -1, so the user gets the same message for
    // either.
    const int id = copy.empty() || !g_pTextureManager ? -1 : g_pTextureManager->ImportTexture(chosen.c_str(), copy.c_str(), 128, 128);
    if (id < 0) {
        MainFrame().ShowMessage(kPictureNotAdded, g_Globals.GetWindowTitle());
        return;
    }
    if (!g_Globals.AddGalleryPicture(id)) {
        // The gallery did not take the id, so the import is undone: neither the texture nor the
        // copied file is left without an entry that refers to it.
        g_pTextureManager->ReleaseTexture(id);
        sys::RemoveFile(copy.c_str());
        return;
    }
    m_Gallery.SetPictures(g_Globals.GetGalleryPictures(), g_Globals.GetGalleryCapacity());
    m_Gallery.SetScrollFraction(1.0f);
}

// The order matters: the file name is read while the texture is still held, the frames using it go
// next, then the gallery's own entry, and only then is the reference count asked.
void CEditMindmapScreen::DeleteGalleryPicture(int id) {
    const std::u16string name = Utf8ToWide(g_pTextureManager ? g_pTextureManager->GetFileName(id) : "");
    // The picture frames of the scene that show it go with it.
    if (g_pObjectManager) g_pObjectManager->DeleteShapesWithTexture(id);
    const std::string file = WideToUtf8(name.c_str());
    g_Globals.RemoveGalleryPicture(id);
    m_Gallery.SetPictures(g_Globals.GetGalleryPictures(), g_Globals.GetGalleryCapacity());
    // A texture another user still holds keeps its file.
    if (g_pTextureManager && g_pTextureManager->GetReferenceCount(id) > 0) return;
    // Only a plain name is joined to the pictures folder, so the delete cannot be led into another
    // folder; an unsuitable name leaves the disk alone.
    if (IsPlainFileName(file.c_str(), kFileNameWidth)) {
        sys::RemoveFile((std::string(g_Globals.GetPicturesFolder()) + file).c_str());
    }
    m_Gallery.SetScrollFraction(1.0f);
}

// Either looks for a thumbnail under the mouse or follows a drag already begun, never both in one
// frame. Over a thumbnail Delete comes before the held button, so a picture being removed does not
// start a drag.
void CEditMindmapScreen::UpdatePictureGallery() {
    if (!m_bStripShown || !g_pInputManager) return;
    if (!m_bDraggingPicture) {
        m_Gallery.UpdateScrollBar();
        int id = -1;
        if (m_Gallery.PickThumbnail(&id)) {
            if (g_pInputManager->WasDeletePressed()) {
                DeleteGalleryPicture(id);
            } else if (g_pInputManager->IsLeftButtonHeld()) {
                m_bDraggingPicture = 1;
                m_nDraggedPicture = id;
            }
        }
        return;
    }
    if (g_pInputManager->IsLeftButtonHeld()) return;
    // Cleared before the drop is tried, so a drop that is refused ends the drag as well.
    m_bDraggingPicture = 0;
    DropDraggedPicture();
}

void CEditMindmapScreen::DropDraggedPicture() {
    float x = 0, y = 0;
    g_pInputManager->GetMousePos(&x, &y);
    // Only a release with y strictly between 0.1 and 0.85 counts as a drop into the scene;
    // elsewhere, as back on the strip, the picture is let go without a trace.
    if (!(y > 0.1f && y < 0.85f) || !g_pTextureManager) return;
    const std::u16string picture = Utf8ToWide(g_pTextureManager->GetFileName(m_nDraggedPicture));
    int id = -1, row = -1;
    if (!FitsModelRow(picture.c_str()) || !g_pMindMapManager ||
        !g_pMindMapManager->AddShape(kPictureFrameMesh, picture.c_str(), &id, &row)) {
        return;  // a full list takes no more pictures, nor a row a name it would cut
    }
    // Left at -1 on purpose for UpdateSelectionTools, which runs later in the same Update: it then
    // sees the new frame as a changed selection and closes the strip.
    m_nSelectedObject = -1;
    m_nLastDroppedShape = row;
    g_pObjectManager->Select(id);
    float px = 0, py = 0;
    if (g_pCameraManager) {
        gfx::Vec3 origin{};
        g_pCameraManager->GetPickOrigin(&origin);
        // The angles are in radians. With a pitch of 0 the frame lands at the origin's height; a
        // pitch of 0.1 raises it by 30 * tan(0.1), about 3. The depth is the fixed drop distance
        // either way.
        const float yaw = g_pCameraManager->GetPickYaw() * 4;
        px = origin.x + kDropDistance * std::sin(yaw);
        py = origin.y + kDropDistance * std::tan(g_pCameraManager->GetPickPitch());
    }
    g_pObjectManager->SetObjectPosition(id, px, py, kDropDistance, false);
    unsigned width = 0, height = 0;
    // The width is fixed at 0.4 and the height follows the picture: 200 by 100 gives 0.4 * 100 /
    // 200 = 0.2. If the size is unknown or the width is 0, the frame stays square.
    float scaleY = 0.4f;
    if (g_pTextureManager->GetTextureSize(m_nDraggedPicture, &width, &height) && width > 0) {
        scaleY = 0.4f * static_cast<float>(height) / static_cast<float>(width);
    }
    g_pObjectManager->SetObjectScale(id, 0.4f, scaleY, 0.1f, 0);
}

// The flag is turned round: 0 works on side 1, anything else on side 0. A cancelled dialog leaves
// the list as it was.
void CEditMindmapScreen::ChooseSideColour(int flag) {
    const int side = flag == 0 ? 1 : 0;
    const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    ArgbColour chosen = list.newWordColour[side];
    m_bColourDialogOpen = 1;
    const bool ok = MainFrame().ChooseColour(list.newWordColour[side], chosen, m_CustomColours);
    m_bColourDialogOpen = 0;
    // The top byte is forced to 255 so the stored colour is opaque: 0x00336699 becomes 0xFF336699.
    if (ok) SetSideColour(side, chosen | 0xFF000000u);
}

namespace {
constexpr ArgbColour kAddPictureLabelColour = 0xFFFFFFFF;
}  // namespace

void CEditMindmapScreen::DrawPictureGallery() {
    if (!m_bStripShown) return;
    m_Gallery.Render();
    if (g_Globals.IsGalleryFull() || !g_pDrawManager) return;
    const ScreenRect& box = m_rcAddPicture;
    g_pDrawManager->FillBox(box.top, box.left, box.bottom, box.right, 0xFFFFFF, 255);
    // The dark box lies over the white one and leaves a frame: the outer side is 0.08, the inner
    // 0.07 starts 0.005 in, so 0.005 of white remains all round.
    g_pDrawManager->FillBox(box.top + 0.005f, box.left + 0.005f, box.top + 0.005f + 0.07f, box.left + 0.005f + 0.07f,
                            0x101010, 255);
    if (!g_pFontManager) return;
    // The screen's text colour is black by default, which vanishes on the dark box: the label takes the
    // box's white frame colour.
    g_pFontManager->SetTextColour(kAddPictureLabelColour);
    g_pFontManager->SetScale(0, 0.5f, 0.5f);
    g_pFontManager->DrawText(0, 0.78f, 0.895f, u"Add");
    g_pFontManager->DrawText(0, 0.78f, 0.915f, u"Picture");
    // The scale goes back to full size because the font manager is shared, and text drawn later
    // would otherwise come out at half size.
    g_pFontManager->SetScale(0, 1.0f, 1.0f);
}

void CEditMindmapScreen::DrawDraggedPicture() {
    if (!m_bDraggingPicture || !g_pDrawManager || !g_pInputManager) return;
    float x = 0, y = 0;
    g_pInputManager->GetMousePos(&x, &y);
    g_pDrawManager->DrawSprite(m_nDraggedPicture, x, y, 0.1f, 0.1f, false, 0, 0);
}

bool CEditMindmapScreen::Render() {
    MainFrame().ApplyCursor(g_Globals.GetCursorKind());
    if (g_pCameraManager) g_pCameraManager->ApplyTransforms();
    // The sky and the landscape first; the terrain's step leaves the scene camera on for the objects.
    RenderSceneScenery(kEditMindmapScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    PostRender();
    PostRender2();
    UpdateSelection();
    // The strip is drawn after the scene, and the dragged picture after the strip it was lifted
    // from, so that it stays visible over both.
    DrawPictureGallery();
    DrawDraggedPicture();
    return true;
}
