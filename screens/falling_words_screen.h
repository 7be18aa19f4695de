#pragma once
#include <cstdint>

#include "screens/score_keeper.h"
#include "screens/screen.h"

class CObjectManager;

// Screen 7: the words of the current list fall from the top of the scene one after another while the
// asked word is spoken; the learner clicks it on its way down. The asked word reaching the bottom counts
// as a wrong answer and stays asked. No menu selects this screen; it lives with the others.
class CFallingWordsScreen : public CScreen {
public:
    static constexpr int kSlots = 20;
    // Every random choice of the screen: an integer in 0..n (RandomInt unless a test gives its own).
    using RandomFunction = int (*)(int n);

    struct Slot {
        uint8_t bFree = 1;
        uint8_t bFalling = 0;
        uint8_t bWrong = 0;
        uint8_t bRight = 0;
        float fMarkTime = 0.0f;
        int32_t nWord = -1;
        float x = 0, y = 0, z = 0;
    };

    explicit CFallingWordsScreen(RandomFunction random = nullptr);

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;
    void Reset() override;
    void SelectVariant1() override { SetVariant(true, false, false, true, true); }
    void SelectVariant2() override { SetVariant(false, true, true, false, false); }
    void SelectVariant3() override { SetVariant(false, true, false, false, false); }
    void SelectVariant4() override { SetVariant(true, false, false, false, false); }

    void MoveFallingWords();
    void StepGame();
    void BuildQueue();
    void MarkSlotOf(int word, bool right);
    void SetDropping(bool on) { m_bDropping = on ? 1 : 0; }
    void RenderAnswerText();
    void UpdateStartButton();
    void PauseGame();  // nothing calls it

    GameState GetGameState() const { return m_nGameState; }
    int GetTargetId() const { return m_nTargetId; }
    float GetFallSpeed() const { return m_fFallSpeed; }
    bool IsDropping() const { return m_bDropping != 0; }
    const Slot& GetSlot(int i) const { return m_Slots[i]; }
    const CScoreKeeper& GetScoreKeeper() const { return m_ScoreKeeper; }

private:
    void SetVariant(bool showSide1, bool showSide0, bool hintSide1, bool hintSide0, bool silent);
    void FreeSlot(Slot& slot);
    bool InAir(int word) const;
    int RandomWordId() const;
    void SpeakTarget();
    // The steps of one frame of the fall, in their order.
    void DropNextWord();
    void LowerFallingWords(float delta);
    void LandWordsAtTheBottom();
    void AgeAnswerMarks(float delta);
    void ShowSlots(CObjectManager& objects) const;
    bool RoomToDrop() const;
    int NextWordToDrop();

    RandomFunction m_random;
    CScoreKeeper m_ScoreKeeper;
    int32_t m_nTargetId = -1;
    int32_t m_nAnsweredId = -1;
    GameState m_nGameState = kGameStopped;
    uint8_t m_bShowSide1 = 0, m_bShowSide0 = 0;
    uint8_t m_bHintSide1 = 0, m_bHintSide0 = 0;
    uint8_t m_bDropping = 0;
    uint8_t m_bDropAskedNext = 0;
    float m_fAnswerTimer = 0.0f;
    float m_fFallSpeed = 0.5f;
    Slot m_Slots[kSlots];
};
