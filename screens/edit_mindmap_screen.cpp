#include "screens/edit_mindmap_screen.h"

#include <cmath>
#include <cstdio>

#include "data/globals.h"
#include "data/list_record.h"
#include "data/plain_name.h"
#include "data/screen_settings.h"
#include "data/wide_text.h"
#include "platform/sys/record_file.h"
#include "rlib/camera_manager.h"
#include "rlib/draw_manager.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/texture_manager.h"
#include "screens/command_ids.h"
#include "screens/engine_services.h"
#include "screens/frame_services.h"
#include "screens/list_rows.h"
#include "screens/run_state.h"

namespace {

constexpr char16_t kPictureNotAdded[] = u"This picture could not be added to the gallery.";
constexpr char16_t kPictureFrameMesh[] = u"pictureframe";
constexpr int kSettingsRow = 3;

bool LeftPressed() { return g_pInputManager && g_pInputManager->WasLeftButtonPressed(); }

void RebuildScene() {
    // The scene is built again from the rows, so that a new word or picture appears in it.
    g_Globals.InvalidateBuiltList();
    Engine().BuildListScene();
}

}  // namespace

CEditMindmapScreen::CEditMindmapScreen() { m_nId = kEditMindmapScreenId; }

bool CEditMindmapScreen::Enter(int) {
    g_RunState.bAddWordsRequest = 0;
    g_RunState.bAddPicturesRequest = 0;
    g_RunState.nHelpTopic = kHelpListEditor;
    ResetCamera();
    InitPictureGallery();
    m_nSelectedObject = -1;
    m_nSettleFrames = kSettleFrames;
    m_bDraggingPicture = 0;
    m_nDraggedPicture = -1;
    g_RunState.bWordPicked = 0;
    m_bColourDialogOpen = 0;
    m_rcAddPicture = kAddPictureBox;
    // An empty list opens with the word picker.
    if (g_ListRecords[g_Globals.GetCurrentListSlot()].nWordCount == 0) {
        CheckMenuCommand(cmd::kEditAddWords, 1);
        MainFrame().ShowWordPicker(true);
    }
    return true;
}

void CEditMindmapScreen::InitPictureGallery() {
    m_Gallery.Init({0.5f, kSettingsRow, 2, 0, {0.97f, 0.12f, 0.985f, 0.85f}, 0.028f});
    m_Gallery.SetPanelRect(0.9f, 0.1f, 1.7f, 0.7f);
    m_Gallery.SetPictures(g_Globals.GetGalleryPictures(), g_Globals.GetGalleryCapacity());
    m_bStripShown = 0;
}

bool CEditMindmapScreen::Update(ScreenId* next) {
    *next = kEditMindmapScreenId;
    if (m_nSettleFrames > 0) {
        --m_nSettleFrames;
        return false;
    }
    CFrameServices& frame = MainFrame();
    if (g_RunState.bAddPicturesRequest) {
        g_RunState.bAddPicturesRequest = 0;
        CheckMenuCommand(cmd::kEditAddWords, 0);
        CheckMenuCommand(cmd::kEditAddPictures, 0);
        if (m_bStripShown) {
            m_bStripShown = 0;
        } else {
            CheckMenuCommand(cmd::kEditAddPictures, 1);
            m_nSelectedObject = -1;
            m_bStripShown = 1;
        }
    } else if (g_RunState.bAddWordsRequest) {
        g_RunState.bAddWordsRequest = 0;
        CheckMenuCommand(cmd::kEditAddWords, 0);
        CheckMenuCommand(cmd::kEditAddPictures, 0);
        if (frame.IsWordPickerVisible()) {
            frame.ShowWordPicker(false);
        } else {
            frame.ShowWordPicker(true);
            CheckMenuCommand(cmd::kEditAddWords, 1);
            m_nSelectedObject = -1;
            m_bStripShown = 0;
        }
    }
    AddPictureFromFile();
    PostUpdate();
    UpdatePictureGallery();
    DropPickedWord();
    if (g_RunState.bWordPicked) {
        g_Globals.SetCursorKind(6);
        frame.ApplyCursor(6);
    }
    return true;
}

void CEditMindmapScreen::DropPickedWord() {
    CFrameServices& frame = MainFrame();
    if (!g_RunState.bWordPicked) {
        if (frame.IsWordPickerVisible() && frame.GetWordPickerSelection() >= 0) g_RunState.bWordPicked = 1;
        return;
    }
    if (!LeftPressed()) return;
    g_RunState.bWordPicked = 0;
    g_Globals.SetCursorKind(0);
    frame.ApplyCursor(0);
    if (frame.IsCursorOverWordPicker()) {
        frame.SetWordPickerSelection(-1);
        return;
    }
    const int row = frame.GetWordPickerSelection();
    frame.SetWordPickerSelection(-1);
    if (row < 0) return;
    const int slot = g_Globals.GetCurrentListSlot();
    const int added = AddWordToCurrentList(g_Globals.GetSortedWordIndex(row));
    if (added < 0) return;  // a full list takes no more words
    m_nLastDroppedRow = added;
    ListWordRow& word = g_ListRecords[slot].words[added];
    float x = 0.0f, y = 0.0f;
    if (g_pCameraManager) {
        float fx = 0.5f, fy = 0.5f;
        g_pInputManager->GetMousePos(&fx, &fy);
        g_pCameraManager->CursorToWorld(fx, fy, &x, &y);
    }
    word.position = {x, y, kDropDistance};
    RebuildScene();
}

std::string CEditMindmapScreen::GalleryCopyName(const std::string& chosenPath) {
    const size_t slash = chosenPath.find_last_of('/');
    const std::string file = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    if (file.size() >= kMaxPictureFileName) return {};
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return {};
    const std::string copy = file.substr(0, dot) + ".bmp";
    if (!IsPlainFileName(copy.c_str(), kMaxPictureFileName + 4)) return {};
    return std::string(g_Globals.GetPicturesFolder()) + copy;
}

void CEditMindmapScreen::AddPictureFromFile() {
    if (!LeftPressed() || !m_bStripShown || g_Globals.IsGalleryFull()) return;
    if (!g_pInputManager->IsMouseInRect(m_rcAddPicture)) return;
    std::string chosen;
    if (!MainFrame().ChoosePictureFile(chosen)) return;
    const std::string copy = GalleryCopyName(chosen);
    const int id = copy.empty() || !g_pTextureManager ? -1 : g_pTextureManager->ImportTexture(chosen.c_str(), copy.c_str(), 128, 128);
    if (id < 0) {
        MainFrame().ShowMessage(kPictureNotAdded, g_Globals.GetWindowTitle());
        return;
    }
    if (!g_Globals.AddGalleryPicture(id)) {
        g_pTextureManager->ReleaseTexture(id);
        sys::RemoveFile(copy.c_str());
        return;
    }
    m_Gallery.SetPictures(g_Globals.GetGalleryPictures(), g_Globals.GetGalleryCapacity());
    m_Gallery.SetScrollFraction(1.0f);
}

void CEditMindmapScreen::DeleteGalleryPicture(int id) {
    const std::u16string name = Utf8ToWide(g_pTextureManager ? g_pTextureManager->GetFileName(id) : "");
    // The picture frames of the current list that show it go with it.
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    bool removedShape = false;
    for (ListModelRow& row : list.models) {
        if (row.bUsed == 1 && !name.empty() && name == row.szPictureName) {
            row.bUsed = 0;
            if (list.nModelCount > 0) --list.nModelCount;
            removedShape = true;
        }
    }
    if (removedShape) RebuildScene();
    const std::string file = WideToUtf8(name.c_str());
    g_Globals.RemoveGalleryPicture(id);
    m_Gallery.SetPictures(g_Globals.GetGalleryPictures(), g_Globals.GetGalleryCapacity());
    // A texture another user still holds keeps its file.
    if (g_pTextureManager && g_pTextureManager->GetReferenceCount(id) > 0) return;
    if (IsPlainFileName(file.c_str(), kFileNameWidth)) {
        sys::RemoveFile((std::string(g_Globals.GetPicturesFolder()) + file).c_str());
    }
    m_Gallery.SetScrollFraction(1.0f);
}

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
    m_bDraggingPicture = 0;
    DropDraggedPicture();
}

void CEditMindmapScreen::DropDraggedPicture() {
    float x = 0, y = 0;
    g_pInputManager->GetMousePos(&x, &y);
    if (!(y > 0.1f && y < 0.85f) || !g_pTextureManager) return;
    const std::u16string picture = Utf8ToWide(g_pTextureManager->GetFileName(m_nDraggedPicture));
    const int row = AddShapeToCurrentList(kPictureFrameMesh, picture.c_str());
    if (row < 0) return;  // a full list takes no more pictures
    m_nSelectedObject = -1;
    m_nLastDroppedShape = row;
    ListModelRow& shape = g_ListRecords[g_Globals.GetCurrentListSlot()].models[row];
    if (g_pCameraManager) {
        gfx::Vec3 origin{};
        g_pCameraManager->GetPickOrigin(&origin);
        const float yaw = g_pCameraManager->GetPickYaw() * 4;
        shape.position = {origin.x + kDropDistance * std::sin(yaw),
                          origin.y + kDropDistance * std::tan(g_pCameraManager->GetPickPitch()), kDropDistance};
    } else {
        shape.position = {0, 0, kDropDistance};
    }
    unsigned width = 0, height = 0;
    float scaleY = 0.4f;
    if (g_pTextureManager->GetTextureSize(m_nDraggedPicture, &width, &height) && width > 0) {
        scaleY = 0.4f * static_cast<float>(height) / static_cast<float>(width);
    }
    SetShapeScale(row, 0.4f, scaleY, 0.1f);
    RebuildScene();
}

void CEditMindmapScreen::ChooseSideColour(int flag) {
    const int side = flag == 0 ? 1 : 0;
    const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    ArgbColour chosen = list.newWordColour[side];
    m_bColourDialogOpen = 1;
    const bool ok = MainFrame().ChooseColour(list.newWordColour[side], chosen, m_CustomColours);
    m_bColourDialogOpen = 0;
    if (ok) SetSideColour(side, chosen | 0xFF000000u);
}

void CEditMindmapScreen::DrawPictureGallery() {
    if (!m_bStripShown) return;
    m_Gallery.Render();
    if (g_Globals.IsGalleryFull() || !g_pDrawManager) return;
    const ScreenRect& box = m_rcAddPicture;
    g_pDrawManager->FillBox(box.top, box.left, box.bottom, box.right, 0xFFFFFF, 255);
    g_pDrawManager->FillBox(box.top + 0.005f, box.left + 0.005f, box.top + 0.005f + 0.07f, box.left + 0.005f + 0.07f,
                            0x101010, 255);
    if (!g_pFontManager) return;
    g_pFontManager->SetTextColour(g_ScreenSettings.colours[kEditMindmapScreenId][kActiveTextColour]);
    g_pFontManager->SetScale(0, 0.5f, 0.5f);
    g_pFontManager->DrawText(0, 0.78f, 0.895f, u"Add");
    g_pFontManager->DrawText(0, 0.78f, 0.915f, u"Picture");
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
    DrawPictureGallery();
    DrawDraggedPicture();
    return true;
}
