#pragma once
#include "screens/button_panel.h"
#include "screens/edit_box.h"
#include "screens/screen.h"
#include "screens/scroll_list.h"

// Screen 1: the background picture with the list-selection window over it. It keeps the learner's data
// for the whole run: its constructor loads the lesson and the lists, its destructor saves them with the
// score block.
class CMainMenuScreen : public CScreen {
public:
    // With `sceneLater` the letter meshes and the current list's scene are left to BuildLettersAndScene,
    // which the start-up's remainder calls once the menu has shown its first frame.
    explicit CMainMenuScreen(bool sceneLater = false);
    ~CMainMenuScreen() override;
    // The letter meshes for every character of the lesson and the scene of the current list; the scene
    // state of the menu is set again for the new objects.
    void BuildLettersAndScene();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;
    // The background picture alone; this becomes false once the clouds, sky dome and globes move behind
    // the menu.
    bool IsStill() const override { return true; }

    void ResetSceneState();
    bool SaveUserScore();
    bool LoadUserScore(const char16_t* userName);  // nothing in the program calls it

    // The in-scene controls: the panel is drawn and updated every frame, though it holds no button yet.
    CButtonPanel& GetButtonPanel() { return m_ButtonPanel; }
    const CEditBox& GetEditBox(int i) const { return i == 0 ? m_EditBox1 : i == 1 ? m_EditBox2 : m_EditBox3; }

private:
    void RenderHook() {}
    void SpareHook() {}

    CScrollList m_ScrollList;
    CEditBox m_EditBox1;
    CEditBox m_EditBox2;
    CButtonPanel m_ButtonPanel;
    CEditBox m_EditBox3;
};
