#pragma once
#include "screens/screen.h"

// Screen 5: Start speaks the current list word by word, over and over, showing each word's English text
// in the info field; Stop ends it. While idle, a click (or Space or Return) over a word speaks it.
class CListenScreen : public CScreen {
public:
    CListenScreen() { m_nId = kListenScreenId; }

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;
    // What moves here (the list played word by word, a clicked word spoken) is the shared services'.
    bool IsStill() const override { return true; }

    void UpdateStartButton();
};
