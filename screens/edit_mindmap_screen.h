#pragma once
#include <cstdint>

#include "screens/screen.h"

// The list editor (screen 3): the learner builds the current list as a mind map. The word picker is shown
// and hidden from here; a word picked in it waits, with the cross cursor, for the next click, which drops
// it into the list at the point under the cursor (a click on the picker cancels it).
class CEditMindmapScreen : public CScreen {
public:
    static constexpr int kSettleFrames = 5;
    static constexpr float kDropDistance = 30.0f;

    CEditMindmapScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;

    bool IsStripShown() const { return m_bStripShown != 0; }
    int GetSelectedObject() const { return m_nSelectedObject; }
    // The word row the last drop filled, -1 before any.
    int GetLastDroppedRow() const { return m_nLastDroppedRow; }

private:
    void DropPickedWord();
    bool PostUpdate() { return false; }

    uint8_t m_bStripShown = 0;
    int32_t m_nSelectedObject = -1;
    int32_t m_nSettleFrames = kSettleFrames;
    int32_t m_nSelectedSide = 0;
    int32_t m_nLastDroppedRow = -1;
};
