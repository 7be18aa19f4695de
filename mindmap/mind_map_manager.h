#pragma once
// The current list as a whole, above the object manager: its list-wide modes, speaking one word or the
// whole list in turn, speaking a clicked word, the word cycle of the pronunciation screen, the adaptive
// test queue every game shares, adding words and shapes to the list and exporting it as one wave file.
// Screens set the modes they need in Enter and call Update once per frame.
#include <cstdint>

#include "data/record_types.h"
#include "mindmap/scene_object.h"

class CMindMapManager {
public:
    static constexpr int kCapacity = kMaxSceneObjects;  // 2400: one entry per object id
    static constexpr int kSpeechVolumeChoice = 1;
    static constexpr int kListenScreen = 5;
    static constexpr int kMaxIntervalBeforeReset = 128;
    static constexpr int kExportSilenceBlocks = 20;

    // Every random choice of the manager: an integer in 0..n, as RandomInt draws it (the default).
    using RandomFunction = int (*)(int n);

    explicit CMindMapManager(RandomFunction random = nullptr);
    CMindMapManager(const CMindMapManager&) = delete;
    CMindMapManager& operator=(const CMindMapManager&) = delete;

    bool Init();

    // --- modes ---
    void ShowShapes(bool on);
    void SetEditMode(bool on);
    void EnableClickToPlay(bool on) { m_bClickToPlay = on ? 1 : 0; }
    void EnablePlayAll(bool on) { m_bPlayAllAllowed = on ? 1 : 0; }
    void ShowSide0Text(bool on);
    void ShowSide1Text(bool on);
    bool IsClickToPlay() const { return m_bClickToPlay != 0; }
    bool IsPlayAllAllowed() const { return m_bPlayAllAllowed != 0; }
    bool IsEditMode() const { return m_bEditMode != 0; }

    // --- speaking ---
    bool PlayWord(int id, bool highlight);
    bool PlayAllInTurn();
    void StopPlaying();
    // The per-frame pass: picking and, when allowed, speaking a clicked word. True when one was spoken.
    bool Update(int screenId);
    bool IsPlayingAll() const { return m_bPlayingAll != 0; }
    int GetPlayPosition() const { return m_nPlayPosition; }
    int GetPlayOrderCount() const { return m_nPlayCount; }
    int GetPlayOrderId(int position) const;

    // --- play by position: the words spoken from right to left, the camera panning to each ---
    // Starts at the rightmost word wholly in view, or at the rightmost word of all with the camera moved
    // there when none is in view. Needs drawn words and play-all allowed.
    bool PlayAllByPosition();
    bool IsPlayingByPosition() const { return m_bPlayByPosition != 0; }
    bool IsPanPending() const { return m_bPanPending != 0; }
    float GetPanTargetX() const { return m_fPanTargetX; }
    int GetSortedCount() const { return m_nSortedCount; }
    int GetSortedId(int position) const;
    static constexpr float kPanSpeed = 15.0f;  // scene units per second of frame time

    // --- pass-throughs to the object manager ---
    void MoveWordToCamera(int id);
    bool WasObjectDragged() const;
    int GetPhrasesInViewCount() const;

    // --- test queue ---
    const int32_t* BuildTestQueueFromList(bool drawnCount);
    const int32_t* BuildTestQueue(bool unused);
    bool GetCurrentTestWord(int* id) const;
    void AnswerTestWord(int id, bool correct);
    // Moves the head word to the end of the queue with its interval, unanswered: a word that cannot be
    // asked (its recording is missing) is passed over. False for an empty queue.
    bool SkipTestWord();
    int GetTestQueueCount() const { return m_nQueueCount; }
    int GetTestQueueId(int position) const;
    int GetTestQueueInterval(int position) const;
    bool NextShuffledWord(int* id);
    void DrawTestQueue() {}

    // --- word cycle ---
    const int32_t* BuildWordCycle(bool drawnCount);
    int NextWord();
    int PreviousWord();
    int GetCycleCount() const { return m_nCycleCount; }

    // --- list editing ---
    // A lesson entry or a shape put into the first free row of the current list, with its scene object
    // made; the object's id (or false) and, when asked, the row it fills. A row whose object cannot be
    // made is given back.
    int AddWord(int entry, int* addedRow = nullptr);
    bool AddShape(const char16_t* meshName, const char16_t* pictureName, int* id, int* addedRow = nullptr);
    void SetAllWordScales(float scale);

    // --- queries ---
    int GetListWordCount() const;
    int GetDrawnWordCount() const;
    const char16_t* RandomPhraseText() const;
    int RandomWordRow() const;

    bool SaveListAsWave(const char16_t* path);

    // Speech end callbacks' work; public so the free callbacks reach it.
    void OnWordSpoken();
    void AdvancePlayAll();
    void ShowPlayingWordText();
    void AdvancePlayByPosition();

private:
    // Word ids in slot order into `ids`; returns how many.
    int CollectWordIds(int32_t* ids);
    int QueueLength(bool drawnCount, int collected) const;
    void ShuffleTestQueue();
    void HighlightPlayPosition();
    void KeepPlayAllInStep();
    void SortPlayOrderByX();
    void UpdateCameraPan();
    void SpeakByPosition();
    float WordX(int id) const;

    RandomFunction m_random;
    uint8_t m_bClickToPlay = 0;
    uint8_t m_bPlayAllAllowed = 0;
    uint8_t m_bPlayByPosition = 0;
    uint8_t m_bPanPending = 0;
    uint8_t m_bEditMode = 0;
    uint8_t m_bEditModeCopy = 0;
    uint8_t m_bPlayingAll = 0;
    int32_t m_nPlayPosition = 0;
    int32_t m_nCollected[kCapacity] = {};
    int32_t m_nTestQueue[kCapacity] = {};
    int32_t m_nIntervals[kCapacity] = {};
    int32_t m_nQueueCount = 0;
    int32_t m_nShuffleCursor = 0;
    int32_t m_nCycle[kCapacity] = {};
    int32_t m_nCycleCount = 0;
    int32_t m_nCycleCursor = 0;
    int32_t m_nPlayOrder[kCapacity] = {};
    int32_t m_nPlaySounds[kCapacity] = {};  // the sound queued for each play-order entry
    int32_t m_nPlayCount = 0;
    int32_t m_nSorted[kCapacity] = {};  // word ids by x, largest first, for play by position
    int32_t m_nSortedCount = 0;
    float m_fPanTargetX = 0;
};

// The word being spoken alone, -1 when none; read by the speech end callback.
extern int g_nSpokenWordId;
extern CMindMapManager* g_pMindMapManager;

// Speech end callbacks given to the speech manager.
void OnWordSpoken();
void OnPlayAllWordSpoken();
void OnPlayByPositionWordSpoken();

// The four bytes of an ARGB value.
void UnpackArgb(ArgbColour value, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha);
