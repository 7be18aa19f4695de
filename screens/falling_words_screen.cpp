/*
 * Plays a game in which words fall through the scene and the player clicks the one that was
 * spoken. Each falling word occupies a slot holding its position, its falling flag and its answer
 * mark; the objects are redrawn from the slots every frame. While the game runs, Update first
 * moves the words and then steps the game state, which asks for a word, scores a click, shows the
 * result and asks again or moves on. The two halves share m_nTargetId, the word asked for, and
 * m_bDropping, which the start of a round switches on.
 */
#include "screens/falling_words_screen.h"

#include "data/globals.h"
#include "data/list_record.h"
#include "data/random.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/scene_lights.h"
#include "screens/scene_scenery.h"
#include "screens/word_game_steps.h"
#include "sound/speech_manager.h"

namespace {

// New words start at 18, so the last one must fall 4 units first. At the middle speed of 0.5 that
// is 4 / 2.04, about 2 seconds between drops.
constexpr float kDropCeiling = 14.0f;  // a new word drops only when every word in the air is below this
constexpr float kDropHeight = 18.0f;
constexpr float kDropDepth = 30.0f;
constexpr float kBottom = -6.0f;
constexpr float kMarkSeconds = 1.0f;
constexpr float kRightShownSeconds = 1.0f;
constexpr float kAskedWordWait = 5.0f;
constexpr int kAskedWordChance = 400;
constexpr int kAskedWordDraw = 5;
constexpr int kMaxDraws = 100;
constexpr float kFallPerSpeed = 4.0f;     // scene units a second for each step of the fall speed
constexpr float kLeastFallSpeed = 0.01f;  // so that a speed of 0 still falls
constexpr uint8_t kFallingGrey = 200;     // a falling word not yet answered

// Null when the current slot lies outside the list table; callers must test for it before reading
// words.
const ListRecord* CurrentList() {
    const int slot = g_Globals.GetCurrentListSlot();
    return slot >= 0 && slot < kMaxLists ? &g_ListRecords[slot] : nullptr;
}

}  // namespace

// A caller may pass its own random function, which makes the drops repeatable; null falls back to
// RandomInt.
CFallingWordsScreen::CFallingWordsScreen(RandomFunction random) : m_random(random ? random : &RandomInt) {
    m_nId = kFallingWordsScreenId;
    SelectVariant1();
}

// The show flags decide which side the falling words display, the hint flags which side a hint
// reveals. The whole map is hidden here, since ShowSlots turns on just the words in the air.
void CFallingWordsScreen::SetVariant(bool showSide1, bool showSide0, bool hintSide1, bool hintSide0, bool silent) {
    m_bShowSide1 = showSide1 ? 1 : 0;
    m_bShowSide0 = showSide0 ? 1 : 0;
    m_bHintSide1 = hintSide1 ? 1 : 0;
    m_bHintSide0 = hintSide0 ? 1 : 0;
    m_bSilent = silent ? 1 : 0;  // kept for the variant table; the asked word is always spoken here
    if (g_pMindMapManager) {
        g_pMindMapManager->ShowShapes(false);
        g_pMindMapManager->ShowSide1Text(false);
        g_pMindMapManager->ShowSide0Text(false);
    }
}

bool CFallingWordsScreen::Enter(int) {
    // -1 stands for no word asked; speaking and the answer text both test for it.
    m_nTargetId = -1;
    PrepareSceneForGame(true, false);
    m_ScoreKeeper.Init(kFallingWordsScreenId);
    ResetCamera();
    Reset();
    EnterSceneScenery(kFallingWordsScreenId);
    m_fFallSpeed = 0.5f;
    m_bRunning = 0;
    // Must follow Reset, which enables Start unconditionally; this turns it off again for a list
    // without words.
    UpdateStartButton();
    // The words fall at their alternate positions, so the list's own layout is left as it was.
    if (g_pObjectManager) g_pObjectManager->SetAlternatePositions(true);
    return true;
}

// Stops the round and clears score, marks and timers. The slots are not emptied here: with
// m_bDropping off they no longer move, and BuildQueue frees them when the next round starts.
void CFallingWordsScreen::Reset() {
    MainFrame().SetButtonFlag(kButtonStartTest, true);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
    m_bRunning = 0;
    m_ScoreKeeper.Clear();
    if (g_pMindMapManager) {
        g_pMindMapManager->ShowShapes(false);
        g_pMindMapManager->ShowSide1Text(false);
        g_pMindMapManager->ShowSide0Text(false);
    }
    m_bDropping = 0;
    if (g_pObjectManager) {
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    ResetTimers();
    ResetCamera();
    m_nGameState = kGameStopped;
}

void CFallingWordsScreen::UpdateStartButton() {
    const bool words = g_pMindMapManager && g_pMindMapManager->GetListWordCount() != 0;
    MainFrame().SetButtonFlag(kButtonStartTest, words);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
}

// With m_bDropping off MoveFallingWords returns at once, so the words hang where they are and
// their slots stay filled.
void CFallingWordsScreen::PauseGame() {
    m_nGameState = 3;
    m_bDropping = 0;
}

// Both texts are hidden before the slot forgets its word; afterwards nothing would know which
// object to hide, and it would stay in the scene.
void CFallingWordsScreen::FreeSlot(Slot& slot) {
    if (slot.nWord >= 0 && g_pObjectManager) {
        g_pObjectManager->ShowWordSide0Text(slot.nWord, false);
        g_pObjectManager->ShowWordSide1Text(slot.nWord, false);
    }
    slot = Slot{};
}

void CFallingWordsScreen::BuildQueue() {
    if (g_pMindMapManager) g_pMindMapManager->BuildTestQueueFromList(false);
    // Words left from the previous round are taken out of the air, so a new round begins with an
    // empty sky.
    for (Slot& slot : m_Slots) FreeSlot(slot);
}

// Counts words that have stopped with an answer mark too, so such a word cannot drop a second time
// until its slot is freed.
bool CFallingWordsScreen::InAir(int word) const {
    for (const Slot& slot : m_Slots)
        if (slot.bFree == 0 && slot.nWord == word) return true;
    return false;
}

// A random word of the list as its object: the manager draws a row of the list, and the word built from
// that row is found by the row it edits, since ids follow rows only while no unused row comes first.
int CFallingWordsScreen::RandomWordId() const {
    const ListRecord* list = CurrentList();
    if (!list || !g_pMindMapManager || !g_pObjectManager) return -1;
    const int row = g_pMindMapManager->RandomWordRow();
    if (row < 0 || row >= kMaxListWords) return -1;
    const Float3* position = &list->words[row].position;
    int id = -1;
    for (bool more = g_pObjectManager->FirstWord(&id); more; more = g_pObjectManager->NextWord(&id)) {
        const CSceneObject* object = g_pObjectManager->GetObject(id);
        // The addresses of the positions are compared, not their values, so two words at the same
        // place are still told apart.
        if (object && object->GetRow().position == position) return id;
    }
    return -1;
}

// Stops the clicked word where it is and starts its mark time. A word that is in no slot is passed
// over without effect.
void CFallingWordsScreen::MarkSlotOf(int word, bool right) {
    for (Slot& slot : m_Slots) {
        if (slot.bFree != 0 || slot.nWord != word) continue;
        slot.bFalling = 0;
        slot.bRight = right ? 1 : 0;
        slot.bWrong = right ? 0 : 1;
        slot.fMarkTime = kMarkSeconds;
        return;
    }
}

void CFallingWordsScreen::SpeakTarget() {
    if (g_pMindMapManager && m_nTargetId >= 0) g_pMindMapManager->PlayWord(m_nTargetId, false);
}

// The order counts: words are lowered before the bottom is tested, missed words are marked before
// marks age, and the objects are updated last so that they show this frame's result.
void CFallingWordsScreen::MoveFallingWords() {
    if (m_bDropping == 0 || !g_pObjectManager) return;
    const float delta = FrameDeltaSeconds();
    DropNextWord();
    LowerFallingWords(delta);
    LandWordsAtTheBottom();
    AgeAnswerMarks(delta);
    ShowSlots(*g_pObjectManager);
}

bool CFallingWordsScreen::RoomToDrop() const {
    for (const Slot& slot : m_Slots)
        if (slot.bFree == 0 && slot.y > kDropCeiling) return false;
    return true;
}

// The asked word comes first when it is due. Otherwise up to 100 draws look for a word not in the
// air; if all fail, the last one drawn is returned and DropNextWord turns it down.
int CFallingWordsScreen::NextWordToDrop() {
    if (m_bDropAskedNext != 0 && m_nTargetId >= 0) {
        m_bDropAskedNext = 0;
        return m_nTargetId;
    }
    int word = -1;
    for (int draws = 0; draws < kMaxDraws; ++draws) {
        word = RandomWordId();
        // A failed draw gives -1, which is in no slot, so the loop ends at once and the caller
        // sees the negative id.
        if (!InAir(word)) break;
    }
    return word;
}

void CFallingWordsScreen::DropNextWord() {
    const bool mayDrop = RoomToDrop();
    // The asked word is due once it is out of the air and chance or the wait says so.
    if (m_nTargetId >= 0 && !InAir(m_nTargetId) &&
        (m_random(kAskedWordChance) == kAskedWordDraw || m_fAnswerTimer > kAskedWordWait))
        m_bDropAskedNext = 1;
    // Tested after the due flag is set, so an asked word that comes due while there is no room is
    // remembered for the next free moment.
    if (!mayDrop) return;
    for (Slot& slot : m_Slots) {
        if (slot.bFree == 0) continue;
        const int word = NextWordToDrop();
        if (word < 0 || InAir(word)) return;  // a list whose every word is already in the air
        // The word starts at the x the camera looks at, so it comes down in view wherever the
        // player has turned.
        const float lookAtX = g_pCameraManager ? g_pCameraManager->GetLookAt()->x : 0.0f;
        // Resetting the slot first clears any mark and mark time of the word that used it before.
        slot = Slot{};
        slot.bFree = 0;
        slot.bFalling = 1;
        slot.nWord = word;
        slot.x = lookAtX;
        slot.y = kDropHeight;
        slot.z = kDropDepth;
        return;
    }
}

void CFallingWordsScreen::LowerFallingWords(float delta) {
    // In units a second: speed 0.5 gives 4 * 0.51 = 2.04, so the 24 units from 18 down to -6 take
    // just under 12 seconds. Scaling by the frame time keeps this the same at any frame rate.
    const float fall = delta * kFallPerSpeed * (m_fFallSpeed + kLeastFallSpeed);
    for (Slot& slot : m_Slots)
        if (slot.bFree == 0 && slot.bFalling != 0) slot.y -= fall;
}

void CFallingWordsScreen::LandWordsAtTheBottom() {
    for (Slot& slot : m_Slots) {
        if (slot.bFree != 0 || slot.y >= kBottom) continue;
        // Needs bFalling as well, because the missed word stays below the bottom while its mark
        // shows; without it the miss would be scored again on each frame.
        if (slot.nWord == m_nTargetId && slot.bFalling != 0) {
            // The asked word was missed: a wrong answer, asked again.
            slot.bFalling = 0;
            slot.bWrong = 1;
            slot.fMarkTime = kMarkSeconds;
            SpeakTarget();
            m_ScoreKeeper.AddWrong();
            if (g_pMindMapManager) g_pMindMapManager->AnswerTestWord(m_nTargetId, false);
        } else if (slot.bWrong == 0 && slot.bRight == 0) {
            FreeSlot(slot);
        }
    }
}

void CFallingWordsScreen::AgeAnswerMarks(float delta) {
    for (Slot& slot : m_Slots) {
        if (slot.bFree != 0 || (slot.bWrong == 0 && slot.bRight == 0)) continue;
        slot.fMarkTime -= delta;
        // Once freed, the word is out of the air and may be drawn again.
        if (slot.fMarkTime < 0) FreeSlot(slot);
    }
}

// Writes every occupied slot to its object on each frame. The separate right and wrong marks are
// switched off, so the colour tells the result: red for wrong, green for right, grey otherwise.
void CFallingWordsScreen::ShowSlots(CObjectManager& objects) const {
    for (const Slot& slot : m_Slots) {
        if (slot.bFree != 0) continue;
        const int id = slot.nWord;
        objects.ShowWordSide1Text(id, m_bShowSide1 != 0);
        objects.ShowWordSide0Text(id, m_bShowSide0 != 0);
        objects.SetObjectPosition(id, slot.x, slot.y, slot.z, false);
        objects.SetObjectEmissive(id, 0, 0, 0, 255, 0);
        objects.SetObjectEmissive(id, 0, 0, 0, 255, 1);
        objects.SetWrongMark(id, false);
        objects.SetRightMark(id, false);
        uint8_t r = kFallingGrey, g = kFallingGrey, b = kFallingGrey;
        if (slot.bWrong != 0) {
            r = 255;
            g = b = 0;
        } else if (slot.bRight != 0) {
            g = 255;
            r = b = 0;
        }
        objects.SetObjectColour(id, r, g, b, 255, 0);
        objects.SetObjectColour(id, r, g, b, 255, 1);
        objects.HighlightObject(id, slot.bWrong != 0 || slot.bRight != 0);
    }
}

// The states are tested one after another, not as alternatives, so a round can start, ask its word
// and take a click within one frame.
void CFallingWordsScreen::StepGame() {
    if (!g_pMindMapManager || !g_pObjectManager) return;
    CMindMapManager& map = *g_pMindMapManager;
    CObjectManager& objects = *g_pObjectManager;
    const float delta = FrameDeltaSeconds();

    if (m_nGameState == kGameStart) {
        // The queue is built before the first test word is fetched. Words start to drop on the
        // next frame, since MoveFallingWords has already run in this one.
        BuildQueue();
        m_bDropAskedNext = 0;
        map.ShowShapes(false);
        map.ShowSide1Text(false);
        map.ShowSide0Text(false);
        m_nTargetId = -1;
        if (map.GetCurrentTestWord(&m_nTargetId)) {
            SpeakTarget();
            m_nGameState = kGameWaitingForAnswer;
            m_bDropping = 1;
        }
    }
    if (m_nGameState == kGameAskAgain) {
        SpeakTarget();
        m_nGameState = kGameWaitingForAnswer;
    }
    // The button counts while held, but the state leaves waiting at once, so holding it down does
    // not score on each frame while the answer is shown.
    if (m_nGameState == kGameWaitingForAnswer && g_pInputManager && g_pInputManager->IsLeftButtonHeld() &&
        objects.GetHoveredWord(&m_nAnsweredId)) {
        if (g_pSpeechManager) g_pSpeechManager->Pause();
        NoteWordClicked();
        const bool right = ScoreClickedWord(m_nAnsweredId, m_nTargetId, m_ScoreKeeper);
        MarkSlotOf(m_nAnsweredId, right);
        m_nGameState = right ? kGameRightAnswerShown : kGameWrongAnswerShown;
        m_fAnswerTimer = 0.0f;
    }
    if (m_nGameState == kGameWrongAnswerShown) {
        m_fAnswerTimer += delta;
        // The state set here is handled near the top of the next step, so the same word is spoken
        // again one frame after the wrong answer disappears.
        if (m_fAnswerTimer > g_RunState.fWrongAnswerDelay) {
            MainFrame().SetInfoField(u"", kFieldBlack);
            m_nGameState = kGameAskAgain;
            ClearAnswerShown();
        }
    }
    if (m_nGameState == kGameRightAnswerShown) {
        m_fAnswerTimer += delta;
        if (m_fAnswerTimer > kRightShownSeconds) {
            MainFrame().SetInfoField(u"", kFieldBlack);
            ClearAnswerShown();
            // Fetches the next word to ask only after the right answer has been shown for its
            // second; until then m_nTargetId still names the word just answered.
            if (map.GetCurrentTestWord(&m_nTargetId)) {
                SpeakTarget();
                m_nGameState = kGameWaitingForAnswer;
            }
        }
    }
}

bool CFallingWordsScreen::Update(ScreenId* next) {
    *next = kFallingWordsScreenId;
    CMindMapManager* map = g_pMindMapManager;
    // Unlike the other games, Start here leaves the mind map's playing as it is.
    if (TakeStartRequest(false)) {
        m_nGameState = kGameStart;
    } else {
        TakeStopRequest();
    }
    const float delay = g_RunState.fRightAnswerDelay;
    // A longer answer delay makes slower words: above 3 gives 0.3, up to 1 gives 0.9, and between
    // them, 3 included, 0.5. It is worked out on each frame, so a changed setting takes effect
    // during a round.
    m_fFallSpeed = delay > 3.0f ? 0.3f : delay <= 1.0f ? 0.9f : 0.5f;
    if (m_bRunning != 0) {
        MoveFallingWords();
        StepGame();
    }
    if (map) map->Update(kFallingWordsScreenId);
    UpdateSceneScenery(kFallingWordsScreenId);
    UpdateBlink();
    return true;
}

void CFallingWordsScreen::RenderAnswerText() {
    if (m_bRunning == 0 || m_nTargetId == -1) return;
    if (IsHintVisible() && g_pObjectManager) {
        // If both hint flags are on, side 1 is shown and side 0 is not.
        if (m_bHintSide1 != 0) g_pObjectManager->ShowSide1TextInInfo(m_nTargetId);
        else if (m_bHintSide0 != 0) g_pObjectManager->ShowSide0TextInInfo(m_nTargetId);
    }
    if (m_nGameState == kGameWrongAnswerShown) ShowIncorrectAnswer();
    else if (m_nGameState == kGameRightAnswerShown) ShowCorrectAnswer();
}

bool CFallingWordsScreen::Render() {
    ApplyCameraAndLights(kFallingWordsScreenId);
    RenderSceneScenery(kFallingWordsScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    RenderAnswerText();
    PostRender();
    ResetTips();
    m_ScoreKeeper.Show();
    if (m_bRunning != 0 && g_pMindMapManager) g_pMindMapManager->DrawTestQueue();
    return true;
}
