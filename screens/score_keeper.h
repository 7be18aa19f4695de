#pragma once
#include <cstdint>

// The right and wrong answers of one game screen: counts them, plays the answer sounds of the screen's
// settings row and writes both counts into the frame's score fields. The counts are never saved.
class CScoreKeeper {
public:
    static constexpr int kWrapCount = 999;

    CScoreKeeper() = default;

    void Init(int screenId);
    void Clear();
    void AddRight();
    void AddWrong();
    void WrapCounts();
    void Show() const;

    int GetRightCount() const { return m_nRightCount; }
    int GetWrongCount() const { return m_nWrongCount; }
    int GetRightSound() const { return m_nRightSound; }
    int GetWrongSound() const { return m_nWrongSound; }

private:
    int32_t m_nRightSound = 1;
    int32_t m_nWrongSound = 3;
    int32_t m_nScreenId = 0;
    uint8_t m_bSoundOn = 0;
    uint8_t m_bShowScore = 0;
    int32_t m_nRightCount = 0;
    int32_t m_nWrongCount = 0;
};
