#pragma once
#include "screens/screen.h"

// Screen 1: the background picture with the list-selection window over it. It keeps the learner's data
// for the whole run: its constructor loads the lesson and the lists, its destructor saves them with the
// score block.
class CMainMenuScreen : public CScreen {
public:
    CMainMenuScreen();
    ~CMainMenuScreen() override;

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;
    // The background picture alone; this becomes false once the clouds, sky dome and globes move behind
    // the menu.
    bool IsStill() const override { return true; }

    void ResetSceneState();
    bool SaveUserScore();
    bool LoadUserScore(const char16_t* userName);  // nothing in the program calls it
};
