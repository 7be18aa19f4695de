/*
 * Plays the words of the current list aloud, runs the spaced test queue and adds words and shapes
 * to the list. It works through the global object, speech and camera managers and tests them for
 * null before use. Speech reports the end of a word to plain functions, which find the manager
 * through g_pMindMapManager and move the highlight and position on. Update is the per-frame step
 * that carries the camera pan, corrects the position and turns clicks into speech. Playing,
 * testing and cycling each walk tables of object ids filled beforehand from FirstWord and
 * NextWord, so a queue must be built before it is asked for words.
 */
#include "mindmap/mind_map_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/random.h"
#include "data/wide_text.h"
#include "mindmap/info_field.h"
#include "mindmap/object_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "sound/sound_table.h"
#include "sound/speech_decoder.h"
#include "sound/speech_manager.h"

// Id of the word spoken singly, by PlayWord or a click in Update; -1 when there is none. The
// end-of-speech callback reads it to know whose highlight to clear.
int g_nSpokenWordId = -1;
CMindMapManager* g_pMindMapManager = nullptr;

namespace {

constexpr float kShapeDisplayScale = 0.5f;

// A recording that can be spoken: its sound row exists and its speech file can be read. A damaged file
// still passes; it plays as silence for its length, so whatever waits for it goes on.
bool IsSpeakable(int soundIndex) {
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return false;
    const std::string path = SpeechFilePath(*row);
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

// Null when the current slot lies outside 0 to kMaxLists - 1, so callers must test the result
// before touching the list.
ListRecord* CurrentList() {
    const int slot = g_Globals.GetCurrentListSlot();
    return slot >= 0 && slot < kMaxLists ? &g_ListRecords[slot] : nullptr;
}

// The stored count is held to the size of the phrase table, so an entry below this result can
// index it.
int PhraseCount() { return std::clamp(g_LessonData.nPhraseCount, 0, kMaxPhrases); }

}  // namespace

void OnWordSpoken() {
    if (g_pMindMapManager) g_pMindMapManager->OnWordSpoken();
}

void OnPlayAllWordSpoken() {
    if (!g_pMindMapManager) return;
    // The position has to move first: ShowPlayingWordText reads it, and in the other order would
    // show the word that has just ended.
    g_pMindMapManager->AdvancePlayAll();
    g_pMindMapManager->ShowPlayingWordText();
}

void OnPlayByPositionWordSpoken() {
    if (g_pMindMapManager) g_pMindMapManager->AdvancePlayByPosition();
}

// Each cast keeps the low eight bits after the shift: 0x80FF4020 gives alpha 0x80, red 0xFF, green
// 0x40 and blue 0x20.
void UnpackArgb(ArgbColour value, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) {
    *alpha = static_cast<uint8_t>(value >> 24);
    *red = static_cast<uint8_t>(value >> 16);
    *green = static_cast<uint8_t>(value >> 8);
    *blue = static_cast<uint8_t>(value);
}

// A null function falls back to RandomInt, so m_random can be called without a test; passing
// another one makes shuffles and picks repeatable.
CMindMapManager::CMindMapManager(RandomFunction random) : m_random(random ? random : &RandomInt) {}

bool CMindMapManager::Init() {
    g_nSpokenWordId = -1;
    // This and ShowShapes reach the object manager only if it already exists; called earlier, Init
    // sets just this object's own flags.
    SetEditMode(false);
    ShowShapes(false);
    m_bClickToPlay = 0;
    m_bPlayAllAllowed = 0;
    m_bPlayingAll = 0;
    m_bPlayByPosition = 0;
    m_bPanPending = 0;
    return true;
}

// --- modes ---

void CMindMapManager::ShowShapes(bool on) {
    if (g_pObjectManager) g_pObjectManager->SetDrawShapes(on);
}

void CMindMapManager::SetEditMode(bool on) {
    m_bEditMode = on ? 1 : 0;
    m_bEditModeCopy = m_bEditMode;
    // Without an object manager the two flags above still change, but nothing hands the mode on to
    // it later.
    if (!g_pObjectManager) return;
    g_pObjectManager->SetEditMode(on);
    g_pObjectManager->SetDragOption(on);
    g_pObjectManager->SetDragOption2(on);
    if (!on) g_pObjectManager->DeselectAll();
}

void CMindMapManager::ShowSide0Text(bool on) {
    if (g_pObjectManager) g_pObjectManager->ShowAllSide0Text(on);
}

void CMindMapManager::ShowSide1Text(bool on) {
    if (g_pObjectManager) g_pObjectManager->ShowAllSide1Text(on);
}

// --- speaking ---

bool CMindMapManager::PlayWord(int id, bool highlight) {
    if (id < 0 || id >= kCapacity || !g_pObjectManager || !g_pSpeechManager) return false;
    g_pSpeechManager->Pause();
    g_pObjectManager->UnhighlightAll();
    // Set before speech starts, so the callback finds the right id however soon it comes.
    g_nSpokenWordId = id;
    const bool played =
        g_pSpeechManager->PlayWord(g_pObjectManager->GetObjectSound(id, -1), &::OnWordSpoken, kSpeechVolumeChoice);
    // A word that is not spoken would keep its highlight: no end of speech comes to clear it.
    if (highlight && played) g_pObjectManager->HighlightObject(id, true);
    return played;
}

void CMindMapManager::OnWordSpoken() {
    if (g_pObjectManager) g_pObjectManager->HighlightObject(g_nSpokenWordId, false);
    ShowTextInInfoField(u"", 0);
    g_nSpokenWordId = -1;
}

bool CMindMapManager::PlayAllInTurn() {
    if (GetListWordCount() == 0 || m_bPlayAllAllowed == 0 || !g_pObjectManager || !g_pSpeechManager) return false;
    CObjectManager& objects = *g_pObjectManager;
    CSpeechManager& speech = *g_pSpeechManager;
    speech.Pause();
    objects.UnhighlightAll();
    speech.ClearQueue();
    // The play order holds exactly the words the speech queue holds, so the highlight follows the voice:
    // a word whose recording cannot be spoken is left out of both.
    m_nPlayCount = 0;
    int id = -1;
    for (bool more = objects.FirstWord(&id); more && m_nPlayCount < kCapacity - 1; more = objects.NextWord(&id)) {
        const int sound = objects.GetObjectSound(id, -1);
        // Enqueue is tried only for a readable recording. Skipping here leaves m_nPlayCount alone,
        // so entry n of both tables stays entry n of the speech queue.
        if (!IsSpeakable(sound) || !speech.Enqueue(sound)) continue;
        m_nPlayOrder[m_nPlayCount] = id;
        m_nPlaySounds[m_nPlayCount] = sound;
        ++m_nPlayCount;
    }
    // By now speech is paused, the highlights are off and the old queue is cleared, even though
    // nothing starts.
    if (m_nPlayCount == 0) return false;
    m_nPlayPosition = 0;
    HighlightPlayPosition();
    ShowPlayingWordText();
    speech.SetPauseAfterEach(true);
    m_bPlayingAll = 1;
    m_bPlayByPosition = 0;  // one way of playing the list at a time
    m_bPanPending = 0;
    speech.PlayQueue(0, &OnPlayAllWordSpoken, kSpeechVolumeChoice);
    return true;
}

// Gives -1 for a position outside the order; the highlight, text and advance steps rely on that to
// do nothing when no order is built.
int CMindMapManager::GetPlayOrderId(int position) const {
    return position >= 0 && position < m_nPlayCount ? m_nPlayOrder[position] : -1;
}

void CMindMapManager::HighlightPlayPosition() {
    const int id = GetPlayOrderId(m_nPlayPosition);
    if (g_pObjectManager && id >= 0) g_pObjectManager->HighlightObject(id, true);
}

// Runs at the end of each queued word. With three words the position goes 0, 1, 2, and when the
// queue is then idle it returns to 0 and the queue is started afresh.
void CMindMapManager::AdvancePlayAll() {
    const int word = GetPlayOrderId(m_nPlayPosition);
    if (word < 0 || !g_pObjectManager || !g_pSpeechManager) return;
    g_pObjectManager->HighlightObject(word, false);
    if (g_pSpeechManager->IsIdle()) {
        // The queue has ended: the list starts again from its first word until stopped.
        m_nPlayPosition = 0;
        HighlightPlayPosition();
        g_pSpeechManager->PlayQueue(0, &OnPlayAllWordSpoken, kSpeechVolumeChoice);
        return;
    }
    // Stops at the last entry; going back to the first is left to the idle branch above, so
    // position and queue restart together.
    if (m_nPlayPosition + 1 < m_nPlayCount) ++m_nPlayPosition;
    HighlightPlayPosition();
}

void CMindMapManager::ShowPlayingWordText() {
    const int id = GetPlayOrderId(m_nPlayPosition);
    if (g_pObjectManager && id >= 0) g_pObjectManager->ShowSide1TextInInfo(id);
}

void CMindMapManager::KeepPlayAllInStep() {
    // A recording that went missing after the queue was made is passed over by the speech queue without
    // an end callback; the position then moves on to the entry that is really being spoken.
    if (m_bPlayingAll == 0 || !g_pSpeechManager || !g_pSpeechManager->IsBusy()) return;
    if (m_nPlayPosition < 0 || m_nPlayPosition >= m_nPlayCount) return;
    if (g_pSpeechManager->IsPlaying(m_nPlaySounds[m_nPlayPosition])) return;
    // Looks only forwards, since going back to the start belongs to AdvancePlayAll. If the
    // position is 1 while the sound of entry 3 is playing, the highlight and text jump from 1 to
    // 3. With no match the position stays.
    for (int j = m_nPlayPosition + 1; j < m_nPlayCount; ++j) {
        if (!g_pSpeechManager->IsPlaying(m_nPlaySounds[j])) continue;
        if (g_pObjectManager) g_pObjectManager->HighlightObject(m_nPlayOrder[m_nPlayPosition], false);
        m_nPlayPosition = j;
        HighlightPlayPosition();
        ShowPlayingWordText();
        return;
    }
}

void CMindMapManager::StopPlaying() {
    ShowTextInInfoField(u"", 0);
    if (g_pSpeechManager) {
        g_pSpeechManager->Stop();
        g_pSpeechManager->StopAll();
        g_pSpeechManager->SetSingleMode();
    }
    if (g_pObjectManager) g_pObjectManager->UnhighlightAll();
    // With these flags cleared, Update no longer pans the camera or corrects the position, and a
    // late callback from playing by position is ignored. The collected orders are left in their
    // tables.
    m_bPlayByPosition = 0;
    m_bPanPending = 0;
    m_bPlayingAll = 0;
}

// --- play by position ---

int CMindMapManager::GetSortedId(int position) const {
    return position >= 0 && position < m_nSortedCount ? m_nSorted[position] : -1;
}

// Gives 0 for an id without an object, so such a word is sorted as if it stood at x 0.
float CMindMapManager::WordX(int id) const {
    float x = 0, y = 0, z = 0;
    if (g_pObjectManager && g_pObjectManager->GetObject(id)) g_pObjectManager->GetObjectPosition(id, &x, &y, &z);
    return x;
}

bool CMindMapManager::PlayAllByPosition() {
    if (GetDrawnWordCount() <= 0 || m_bPlayAllAllowed == 0 || !g_pObjectManager || !g_pSpeechManager) return false;
    CObjectManager& objects = *g_pObjectManager;
    g_pSpeechManager->Pause();
    objects.UnhighlightAll();
    g_pSpeechManager->ClearQueue();
    m_nSortedCount = 0;
    int picked = -1;
    float pickedX = 0;
    int id = -1;
    for (bool more = objects.FirstWord(&id); more && m_nSortedCount < kCapacity - 1; more = objects.NextWord(&id)) {
        m_nSorted[m_nSortedCount++] = id;
        // A word not fully in view stays in the walk; it just cannot be the starting word.
        if (!objects.IsFullyInView(id) || objects.IsOutOfView(id)) continue;
        const float x = WordX(id);
        // The strict comparison keeps the first found of several words at the same x.
        if (picked < 0 || x > pickedX) {
            picked = id;
            pickedX = x;
        }
    }
    if (m_nSortedCount == 0) return false;
    SortPlayOrderByX();
    m_nPlayPosition = 0;
    // Sorting has moved the ids, so the starting word is looked up again. Words at x 5, 9 and 2
    // with only 5 and 2 in view sort to 9, 5, 2 and start at position 1. With none picked the
    // position stays 0, the largest x.
    for (int i = 0; i < m_nSortedCount; ++i) {
        if (m_nSorted[i] == picked) m_nPlayPosition = i;
    }
    // The flags must be settled before SpeakByPosition. If the first word cannot be spoken, that
    // call goes straight to AdvancePlayByPosition, which needs m_bPlayByPosition set and raises
    // m_bPanPending; clearing the latter afterwards would stop the walk.
    m_bPlayingAll = 0;
    m_bPanPending = 0;
    m_bPlayByPosition = 1;
    // With no word in view the learner would hear a word he cannot see: the camera goes to it first.
    if (picked < 0 && g_pCameraManager) g_pCameraManager->MoveToX(WordX(m_nSorted[m_nPlayPosition]));
    SpeakByPosition();
    return true;
}

void CMindMapManager::SortPlayOrderByX() {
    // Every pair of positions, swapped when the first holds the larger x: the order ends largest first.
    // The x values are read once and travel with their ids.
    const int n = m_nSortedCount;
    std::vector<float> xs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) xs[static_cast<size_t>(i)] = WordX(m_nSorted[i]);
    for (int i = 0; i < n; ++i) {
        // The inner loop must start at 0. The first pass brings the smallest x to the front and
        // each later pass inserts one more value in its place: 1, 3, 2 stays 1, 3, 2, then becomes
        // 3, 1, 2, then 3, 2, 1. Starting at i + 1 with the same comparison would put the smallest
        // first.
        for (int j = 0; j < n; ++j) {
            if (xs[static_cast<size_t>(i)] > xs[static_cast<size_t>(j)]) {
                std::swap(xs[static_cast<size_t>(i)], xs[static_cast<size_t>(j)]);
                std::swap(m_nSorted[i], m_nSorted[j]);
            }
        }
    }
}

void CMindMapManager::SpeakByPosition() {
    const int id = GetSortedId(m_nPlayPosition);
    if (id < 0 || !g_pObjectManager || !g_pSpeechManager) return;
    g_pObjectManager->HighlightObject(id, true);
    if (!g_pSpeechManager->PlayWord(g_pObjectManager->GetObjectSound(id, -1), &OnPlayByPositionWordSpoken,
                                    kSpeechVolumeChoice)) {
        // No end of speech will come for a word that cannot be spoken: it is passed over at once, so the
        // walk along the list goes on.
        AdvancePlayByPosition();
    }
}

// Only chooses the next word and asks for a pan; the word is spoken when UpdateCameraPan arrives.
// That keeps a run of words that cannot be spoken from recursing through SpeakByPosition.
void CMindMapManager::AdvancePlayByPosition() {
    // Ignores a callback that comes after playing was stopped. It also ensures at least one sorted
    // word, which the clamp below needs for its lower bound of 1 not to exceed the upper.
    if (m_bPlayByPosition == 0 || m_nSortedCount <= 0) return;
    if (g_pObjectManager) g_pObjectManager->HighlightObject(GetSortedId(m_nPlayPosition), false);
    // The drawn-word count of the last frame bounds the walk, never beyond the words collected at the start.
    const int count = std::clamp(GetDrawnWordCount(), 1, m_nSortedCount);
    // With five words sorted but three drawn, the walk goes 0, 1, 2 and back to 0; a start at
    // position 4 also goes to 0 next.
    if (++m_nPlayPosition >= count) m_nPlayPosition = 0;
    m_fPanTargetX = WordX(GetSortedId(m_nPlayPosition));
    m_bPanPending = 1;
}

void CMindMapManager::UpdateCameraPan() {
    if (m_bPanPending == 0 || !g_pCameraManager) return;
    // Scaled by the frame time, so the pan covers the same distance per second at any frame rate.
    // At a step of 0.5 a distance of 1.2 takes two steps, and the remaining 0.2 is covered in one
    // move.
    const float step = kPanSpeed * FrameDeltaSeconds();
    const float x = g_pCameraManager->GetPanX();
    const float distance = m_fPanTargetX - x;
    if (std::fabs(distance) > step) {
        g_pCameraManager->MoveToX(x + (distance > 0 ? step : -step));
        return;
    }
    // Arrival is decided here, not read back from the camera, which keeps its x inside the scene.
    g_pCameraManager->MoveToX(m_fPanTargetX);
    // Cleared before speaking, because a word that cannot be spoken raises the flag again for the
    // next one. Clearing it afterwards would lose that request and the walk would stand still.
    m_bPanPending = 0;
    SpeakByPosition();
    if (g_pSpeechManager) g_pSpeechManager->SetPauseAfterEach(true);
}

void CMindMapManager::MoveWordToCamera(int id) {
    if (g_pObjectManager) g_pObjectManager->MoveToCameraX(id);
}

bool CMindMapManager::WasObjectDragged() const { return g_pObjectManager && g_pObjectManager->WasObjectDragged(); }

int CMindMapManager::GetPhrasesInViewCount() const {
    return g_pObjectManager ? g_pObjectManager->GetPhrasesInViewCount() : 0;
}

// True means a click or key press landed on a word, even if its recording could not be played. The
// pick runs before the hovered word is asked for, and runs whether or not clicking to play is on.
bool CMindMapManager::Update(int screenId) {
    if (!g_pObjectManager) return false;
    if (m_bPlayByPosition != 0) UpdateCameraPan();
    KeepPlayAllInStep();
    g_pObjectManager->UpdateAndPick(screenId);
    if (m_bClickToPlay == 0 || !g_pInputManager || !g_pSpeechManager) return false;
    const CInputManager& input = *g_pInputManager;
    if (!input.WasLeftButtonPressed() && !input.WasSpacePressed() && !input.WasReturnPressed()) return false;
    int sound = -1, id = -1;
    if (!g_pObjectManager->GetHoveredWordSound(0, &sound, &id)) return false;
    if (screenId == kListenScreen) g_pObjectManager->ShowSide1TextInInfo(id);
    g_pObjectManager->UnhighlightAll();
    g_nSpokenWordId = id;
    // As in PlayWord, the highlight is set only when speech has started, since its end is what
    // removes it.
    if (g_pSpeechManager->PlayWord(sound, &::OnWordSpoken, kSpeechVolumeChoice)) {
        g_pObjectManager->HighlightObject(id, true);
    }
    return true;
}

// --- test queue ---

int CMindMapManager::CollectWordIds(int32_t* ids) {
    // The caller's array must have room for kCapacity ids; the loop stops there.
    int n = 0;
    if (!g_pObjectManager) return 0;
    int id = -1;
    for (bool more = g_pObjectManager->FirstWord(&id); more && n < kCapacity; more = g_pObjectManager->NextWord(&id)) {
        ids[n++] = id;
    }
    return n;
}

int CMindMapManager::QueueLength(bool drawnCount, int collected) const {
    // The stored count comes from the list file; the queue never holds more words than were collected, so
    // a count that disagrees with the rows cannot reach empty slots or past the tables.
    const int wanted = drawnCount ? GetDrawnWordCount() : GetListWordCount();
    // With 10 words collected, a wanted 12 gives 10, a wanted 7 leaves out the last three, and a
    // negative count gives 0.
    return std::clamp(wanted, 0, collected);
}

const int32_t* CMindMapManager::BuildTestQueueFromList(bool drawnCount) {
    const int collected = CollectWordIds(m_nCollected);
    m_nQueueCount = QueueLength(drawnCount, collected);
    m_nShuffleCursor = 0;
    ShuffleTestQueue();
    // The pointer is to the ids in collected order, not the shuffled queue, and the next build
    // overwrites them. It is null when the queue is empty.
    return m_nQueueCount > 0 ? m_nCollected : nullptr;
}

// The argument has no effect: every collected word is queued, whatever the list's counts say.
const int32_t* CMindMapManager::BuildTestQueue(bool) {
    m_nQueueCount = CollectWordIds(m_nCollected);
    m_nShuffleCursor = 0;
    ShuffleTestQueue();
    return m_nQueueCount > 0 ? m_nCollected : nullptr;
}

// Starts again from the collected ids with all intervals at 0, so any order and intervals earned
// by answers are dropped.
void CMindMapManager::ShuffleTestQueue() {
    const int n = m_nQueueCount;
    for (int i = 0; i < n; ++i) {
        m_nTestQueue[i] = m_nCollected[i];
        m_nIntervals[i] = 0;
    }
    // One or two words keep their collected order.
    if (n <= 2) return;
    for (int k = 0; k < n; ++k) {
        const int a = m_random(n - 1);
        const int b = m_random(n - 1);
        std::swap(m_nTestQueue[a], m_nTestQueue[b]);
        std::swap(m_nIntervals[a], m_nIntervals[b]);
    }
}

bool CMindMapManager::GetCurrentTestWord(int* id) const {
    if (m_nQueueCount <= 0) {
        *id = -1;
        return false;
    }
    *id = m_nTestQueue[0];
    return true;
}

int CMindMapManager::GetTestQueueId(int position) const {
    return position >= 0 && position < m_nQueueCount ? m_nTestQueue[position] : -1;
}

int CMindMapManager::GetTestQueueInterval(int position) const {
    return position >= 0 && position < m_nQueueCount ? m_nIntervals[position] : -1;
}

// Moves the head word back by its interval. The interval doubles with each correct answer; 0 marks
// a word with no interval running, which goes to the back half of the queue instead.
void CMindMapManager::AnswerTestWord(int, bool correct) {
    const int n = m_nQueueCount;
    if (n <= 0) return;  // no head word to move
    int interval = m_nIntervals[0];
    if (!correct) {
        // A wrong answer leaves the word at the head, to be asked again, and shortens its
        // interval: 8 becomes 4, 6 becomes 3, and 0 to 3 become 2.
        m_nIntervals[0] = interval < 4 ? 2 : interval / 2;
        return;
    }
    if (interval != 0) {
        interval *= 2;
        // Past the limit the word counts as learnt and goes back to interval 0.
        if (interval > kMaxIntervalBeforeReset) interval = 0;
    }
    // The capped value is also what gets stored, so in a queue of four an interval of 4 becomes 3
    // and the next doubling starts from 3.
    if (interval > n - 1) interval = n - 1;
    int target = interval;
    if (interval == 0) {
        // With ten words the target starts from 5, the back half; a second draw above 4 sends the
        // word to the very end, 9.
        target = m_random(n / 2) + n / 2;
        if (m_random(10) > 4) target = n - 1;
    }
    // The sum above can reach n if the random function returns its own argument; this keeps the
    // target inside the queue.
    target = std::min(target, n - 1);
    const int word = m_nTestQueue[0];
    // Closes the gap at the head. For a target of 4, entries 1 to 4 move to 0 to 3 and the word
    // goes in at 4; each interval travels with its word.
    for (int i = 0; i < target; ++i) {
        m_nTestQueue[i] = m_nTestQueue[i + 1];
        m_nIntervals[i] = m_nIntervals[i + 1];
    }
    m_nTestQueue[target] = word;
    m_nIntervals[target] = interval;
}

// Puts the head word last without judging it: unlike an answer, this keeps its interval as it was.
bool CMindMapManager::SkipTestWord() {
    const int n = m_nQueueCount;
    if (n <= 0) return false;
    const int word = m_nTestQueue[0];
    const int interval = m_nIntervals[0];
    for (int i = 0; i + 1 < n; ++i) {
        m_nTestQueue[i] = m_nTestQueue[i + 1];
        m_nIntervals[i] = m_nIntervals[i + 1];
    }
    m_nTestQueue[n - 1] = word;
    m_nIntervals[n - 1] = interval;
    return true;
}

bool CMindMapManager::NextShuffledWord(int* id) {
    if (m_nQueueCount <= 0) {
        *id = -1;
        return false;
    }
    // A round hands out the queue front to back before shuffling again, so the last word of one
    // round may open the next. The queue is the one the test uses, and the reshuffle resets its
    // intervals too.
    if (m_nShuffleCursor >= m_nQueueCount) {
        ShuffleTestQueue();
        m_nShuffleCursor = 0;
    }
    *id = m_nTestQueue[m_nShuffleCursor++];
    return true;
}

// --- word cycle ---

const int32_t* CMindMapManager::BuildWordCycle(bool drawnCount) {
    const int collected = CollectWordIds(m_nCycle);
    m_nCycleCount = QueueLength(drawnCount, collected);
    m_nCycleCursor = 0;
    return m_nCycleCount > 0 ? m_nCycle : nullptr;
}

// Steps before reading: after BuildWordCycle the first call gives entry 1, and entry 0 comes up
// only after the wrap. PreviousWord likewise begins with the last entry.
int CMindMapManager::NextWord() {
    if (m_nCycleCount <= 0) return -1;
    if (++m_nCycleCursor >= m_nCycleCount) m_nCycleCursor = 0;
    return m_nCycle[m_nCycleCursor];
}

int CMindMapManager::PreviousWord() {
    if (m_nCycleCount <= 0) return -1;
    if (--m_nCycleCursor < 0) m_nCycleCursor = m_nCycleCount - 1;
    return m_nCycle[m_nCycleCursor];
}

// --- list editing ---

int CMindMapManager::AddWord(int entry, int* addedRow) {
    if (addedRow) *addedRow = -1;
    ListRecord* list = CurrentList();
    if (!list || !g_pObjectManager || list->nWordCount >= kMaxListWords) return -1;
    if (entry < 0 || entry >= PhraseCount()) return -1;
    ListWordRow* row = nullptr;
    for (ListWordRow& candidate : list->words) {
        if (candidate.bUsed == 0) {
            row = &candidate;
            break;
        }
    }
    // The count and the used marks are separate data, so a count below the limit does not prove
    // that a row is free.
    if (!row) return -1;
    row->colour[0] = list->newWordColour[0];
    row->colour[1] = list->newWordColour[1];
    const float size = g_OptionsData.fTextSize;
    row->scale = {size, size, size};
    row->bUsed = 1;
    row->nEntry = entry;
    const PhraseEntry& phrase = g_LessonData.phrases[entry];
    CObjectManager& objects = *g_pObjectManager;
    const int id = objects.CreateWordObject(SceneObjectRow::Of(*row), phrase.szText, g_LessonData.szEnglish[entry]);
    // Giving the row back is enough to undo the attempt, since the word count is raised only after
    // the object exists.
    if (id < 0) {
        row->bUsed = 0;
        return -1;
    }
    for (int side = 0; side < 2; ++side) {
        objects.ShowObjectText(id, true, side);
        objects.SetObjectAngles(id, 0, 0, 0, side);
    }
    objects.SetSpinYaw(id, false, 0);
    objects.SetSpinPitch(id, false, 0);
    objects.SetSpinRoll(id, false, 0);
    objects.SetObjectSound(id, phrase.nSound[0], 0);
    objects.SetObjectSound(id, phrase.nSound[1], 1);
    objects.HighlightObject(id, false);
    ++list->nWordCount;
    // Pointer difference gives the row's index: the third row of the list gives 2.
    if (addedRow) *addedRow = static_cast<int>(row - list->words);
    return id;
}

bool CMindMapManager::AddShape(const char16_t* meshName, const char16_t* pictureName, int* id, int* addedRow) {
    *id = -1;
    if (addedRow) *addedRow = -1;
    ListRecord* list = CurrentList();
    if (!list || !g_pObjectManager || !meshName || !pictureName || list->nModelCount >= kMaxListModels) return false;
    ListModelRow* row = nullptr;
    for (ListModelRow& candidate : list->models) {
        if (candidate.bUsed == 0) {
            row = &candidate;
            break;
        }
    }
    if (!row) return false;
    row->bUsed = 1;
    // Bounded copies: a longer name is cut to the row's width.
    WideCopy(row->szMeshName, kModelNameWidth, meshName);
    WideCopy(row->szPictureName, kModelNameWidth, pictureName);
    // The row keeps the size the shape is shown at, so the next start shows it the same.
    row->scale = {kShapeDisplayScale, kShapeDisplayScale, kShapeDisplayScale};
    CObjectManager& objects = *g_pObjectManager;
    // The object is made from the row's own copies of the names, so a name that was cut is used in
    // the same form on screen and in the list.
    const int created = objects.CreateShapeObject(SceneObjectRow::Of(*row), row->szMeshName, row->szPictureName);
    if (created < 0) {
        row->bUsed = 0;
        return false;
    }
    *id = created;
    for (int side = 0; side < 2; ++side) {
        objects.SetObjectScale(created, row->scale.x, row->scale.y, row->scale.z, side);
        objects.ShowObjectText(created, true, side);
        objects.SetObjectAngles(created, 0, 0, 0, side);
    }
    objects.SetSpinYaw(created, false, 0);
    objects.SetSpinPitch(created, false, 0);
    objects.SetSpinRoll(created, false, 0);
    objects.SetObjectSound(created, -1, 0);
    objects.SetObjectSound(created, -1, 1);
    objects.HighlightObject(created, false);
    ++list->nModelCount;
    if (addedRow) *addedRow = static_cast<int>(row - list->models);
    return true;
}

void CMindMapManager::SetAllWordScales(float scale) {
    ListRecord* list = CurrentList();
    if (!list) return;
    // Writes to every row, used or not, and only to the list: objects already in the scene are not
    // resized here.
    for (ListWordRow& row : list->words) row.scale = {scale, scale, scale};
}

// --- queries ---

int CMindMapManager::GetListWordCount() const {
    const ListRecord* list = CurrentList();
    return list ? std::clamp(list->nWordCount, 0, kMaxListWords) : 0;
}

int CMindMapManager::GetDrawnWordCount() const { return g_pObjectManager ? g_pObjectManager->GetDrawnWordCount() : 0; }

const char16_t* CMindMapManager::RandomPhraseText() const {
    const int n = PhraseCount();
    if (n <= 0) return u"";
    // The minimum keeps the index valid should the random function return n itself.
    const int i = std::min(m_random(n), n - 1);
    return g_LessonData.phrases[i].szText;
}

// Counts through the used rows to the one drawn: with rows 0, 2 and 5 used, a draw of 1 gives row
// 2. An empty list gives 0, which is also a valid row, so the caller must check the word count
// first.
int CMindMapManager::RandomWordRow() const {
    const ListRecord* list = CurrentList();
    const int count = GetListWordCount();
    if (!list || count <= 0) return 0;
    const int wanted = m_random(count - 1);
    int seen = 0, last = 0;
    for (int row = 0; row < kMaxListWords; ++row) {
        if (list->words[row].bUsed == 0) continue;
        if (seen == wanted) return row;
        last = row;
        ++seen;
    }
    // Reached when the stored count is higher than the number of used rows; the last used row then
    // stands in.
    return last;
}

// --- export ---

bool CMindMapManager::SaveListAsWave(const char16_t* path) {
    if (GetListWordCount() == 0 || !g_pObjectManager) return false;
    CObjectManager& objects = *g_pObjectManager;
    int id = -1;
    // Checked before BeginExport, so a list without words never opens an export. Once it is open,
    // each way out ends in AbortExport or EndExport.
    if (!objects.FirstWord(&id)) return false;
    if (!g_SpeechDecoder.BeginExport(path)) return false;
    constexpr int kMaxExportWords = kCapacity - 2;
    int exported = 0;
    // Shares the order table with PlayAllInTurn, so an export replaces the order left by the last
    // playing. Words without a recording are entered here too, though they are not written to the
    // file.
    m_nPlayCount = 0;
    for (bool more = true; more; more = objects.NextWord(&id)) {
        // Too many words fail the whole export rather than leave a file that is cut short.
        if (m_nPlayCount >= kMaxExportWords) {
            g_SpeechDecoder.AbortExport();
            return false;
        }
        m_nPlayOrder[m_nPlayCount++] = id;
        const int sound = objects.GetObjectSound(id, -1);
        if (!IsSpeakable(sound)) continue;  // a word without a recording is left out of the file
        if (!g_SpeechDecoder.ExportItem(sound) || !g_SpeechDecoder.WriteSilence(kExportSilenceBlocks)) {
            g_SpeechDecoder.AbortExport();
            return false;
        }
        ++exported;
    }
    // Counts written words only, so a list in which no word can be spoken gives no file and
    // returns false.
    if (exported == 0) {
        g_SpeechDecoder.AbortExport();
        return false;
    }
    return g_SpeechDecoder.EndExport();
}
