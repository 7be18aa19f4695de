// The pronunciation screen frame by frame in-process: the recording frame stands in for the main frame,
// the sound devices are headless (the test feeds the capture device) and the speech clock is the test's.
#include "screens/pronunciation_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "screens/tests/screen_fixture.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "sound/tests/ogg_fixture.h"
#include "sound/tests/reference_waveform.h"

namespace {

// Milliseconds. CSpeechManager takes the clock as a plain function, so the time has to be a
// global, and SetUp sets it back for each test.
uint32_t g_now = 1000;
uint32_t FakeClock() { return g_now; }
float g_frameDelta = 0.1f;

// The lengths differ so that a word's native seconds tell which recording was loaded. The rate is
// 22050 frames a second.
constexpr int kFrames[3] = {4410, 8820, 13230};  // 0.2, 0.4 and 0.6 s

class PronunciationScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::vector<int16_t> pcm;
        int start = 0;
        for (int i = 0; i < 3; ++i) {
            const std::vector<int16_t> tone = sound_fixture::Tone(kFrames[i], 300.0 + 200 * i);
            pcm.insert(pcm.end(), tone.begin(), tone.end());
            sound_fixture::SetRow(i, "words", start, start + kFrames[i]);
            start += kFrames[i];
        }
        ASSERT_TRUE(sound_fixture::WriteOgg("ogg/words.ogg", pcm));
        WriteLesson(3);

        std::filesystem::create_directory("documents");
        g_Globals.SetDocumentsFolder((m_dir.Path() + "/documents").c_str());
        g_OptionsData.fSpeechVolume = 1.0f;
        g_OptionsData.bVoice = 1;
        g_now = 1000;
        g_frameDelta = 0.1f;
        CSoundManager::UseHeadlessDevices(true);
        AddMindMapManagers(m_engine, nullptr, &FakeClock);
        m_engine.Create(kManagers);
        ASSERT_TRUE(m_engine.Init(kSound));
        m_audio = g_pAudioManager;
        m_speech = g_pSpeechManager;
    }
    void TearDown() override {
        ScreenTest::TearDown();
        m_engine.Destroy(kManagers);
        SceneObjects() = SceneObjectShared{};
        m_speech = nullptr;
        m_audio = nullptr;
        CSoundManager::UseHeadlessDevices(false);
        g_Globals.SetDocumentsFolder("");
    }
    // A new sound device, as the program makes it at start-up.
    void StartAudio() {
        const EngineSelection audio = EngineSelection::Only({EngineManager::Audio});
        m_engine.Destroy(audio);
        m_engine.Create(audio);
        ASSERT_TRUE(m_engine.Init(audio));
        m_audio = g_pAudioManager;
    }
    // The working lesson with entries uno, dos, tres (entry i speaks row i in both voices, or with
    // `twoVoices` row i in the first and row 3 + i in the second) and list 0 holding the first `words` of
    // them in rows 0, 1, 2.
    void WriteLesson(int words, bool twoVoices = false) {
        static LessonData lesson;
        std::memset(&lesson, 0, sizeof lesson);
        std::memcpy(lesson.sounds, g_LessonData.sounds, sizeof lesson.sounds);
        lesson.nSoundCount = twoVoices ? 6 : 3;
        lesson.nPhraseCount = 3;
        const char* texts[3][2] = {{"uno", "one"}, {"dos", "two"}, {"tres", "three"}};
        for (int i = 0; i < 3; ++i) {
            SetEntry(lesson, i, texts[i][0], texts[i][1]);
            lesson.phrases[i].nSound[0] = i;
            lesson.phrases[i].nSound[1] = twoVoices ? 3 + i : i;
        }
        AddList(lesson, 0, "Numbers");
        ASSERT_TRUE(sys::WriteRecordFile("text/savedlsn", &lesson, sizeof lesson));
        static ListRecord list;
        std::memset(&list, 0, sizeof list);
        InitNewListRecord(list);
        for (int i = 0; i < words; ++i) {
            list.words[i].bUsed = 1;
            list.words[i].nEntry = i;
            list.words[i].position = {static_cast<float>(10 * i), 0, 30};
            list.words[i].scale = {0.4f, 0.4f, 0.4f};
        }
        list.nWordCount = words;
        ASSERT_TRUE(sys::WriteRecordFile("lists/0", &list, sizeof list));
    }
    // The screens made as at start-up, then the combo's switch to this screen and its first frames.
    CPronunciationScreen& EnterScreen() {
        g_Globals.CreateScreens();
        g_RunState.nRequestedScreen = kPronunciationScreenId;
        g_RunState.nRequestedVariant = kVariantReadList;
        Frame();
        CPronunciationScreen* screen = PronunciationScreen();
        EXPECT_NE(screen, nullptr);
        EXPECT_EQ(g_pCurrentScreen, screen);
        return *screen;
    }
    void Frame() {
        g_now += static_cast<uint32_t>(std::lround(g_frameDelta * 1000));
        NextFrameTakes(g_frameDelta);
        RenderScreen();
        UpdateScreen();
    }
    // The frames that show the word picked or stepped to: one, or while its waveform is still being
    // decoded a slice a frame, a few more, never more than the screen allows.
    void ShowWord() {
        Frame();
        CPronunciationScreen* screen = PronunciationScreen();
        for (int i = 0; screen && screen->GetState() == CPronunciationScreen::kLoadWord; ++i) {
            ASSERT_LT(i, CPronunciationScreen::kLoadWordFrames) << "the word never showed";
            Frame();
        }
    }
    std::string Text(int id) const { return WideToUtf8(g_pObjectManager->GetObjectText(id, 0)); }
    bool Button(ButtonFlag flag) const { return m_frame.buttons[flag]; }
    void Feed(int bytes) {
        std::vector<uint8_t> pcm(static_cast<size_t>(bytes));
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7 + 3);
        m_audio->GetSoundManager()->GetCaptureDevice()->Feed(pcm.data(), static_cast<uint32_t>(pcm.size()));
    }

    // The shown word's native magnitudes against the one-pass decode of its own recording.
    ::testing::AssertionResult ShowsItsOwnWaveform(CPronunciationScreen& screen) const {
        const int sound = g_pObjectManager->GetObjectSound(screen.GetWord(), -1);
        const CWaveformData* data = screen.GetPair().GetWaveform(CWaveformPair::kNative)->GetWaveformData();
        const std::vector<float> got(data->fMagnitudes, data->fMagnitudes + data->nCount);
        // An empty waveform counts as a failure even if the reference were empty too. The floats
        // are compared exactly, as decoding in slices must give the very same numbers as decoding
        // in one pass.
        if (got.empty() || got != sound_fixture::ReferenceMagnitudes(g_LessonData.sounds[sound])) {
            return ::testing::AssertionFailure() << "word " << screen.GetWord() << " shows other magnitudes";
        }
        return ::testing::AssertionSuccess();
    }
    // Frames with the word shown until the words Next and Previous step to are decoded; how many it took.
    int FramesUntilNeighboursAreReady(CPronunciationScreen& screen, const std::vector<int>& neighbours) {
        int frames = 0;
        auto ready = [&] {
            for (int word : neighbours) {
                if (!screen.GetWaveformCache().Holds(g_pObjectManager->GetObjectSound(word, -1))) return false;
            }
            return true;
        };
        // Gives up after 500 frames and returns 500, so a caller that needs the words ready checks
        // for less than that.
        while (!ready() && frames < 500) {
            Frame();
            ++frames;
        }
        return frames;
    }

    static inline const EngineSelection kSound = EngineSelection::Only({EngineManager::Audio, EngineManager::Speech});
    static inline const EngineSelection kManagers = EngineSelection::Only(
        {EngineManager::Audio, EngineManager::Speech, EngineManager::Objects, EngineManager::MindMap});

    CAudioManager* m_audio = nullptr;
    CSpeechManager* m_speech = nullptr;
    CEngineAssembly m_engine;
};

TEST_F(PronunciationScreenTest, TheFirstWordIsShownPlayedAndDrawn) {
    CPronunciationScreen& screen = EnterScreen();
    EXPECT_TRUE(m_frame.bars["recording"]);
    EXPECT_TRUE(screen.IsRunning());
    ShowWord();  // the word is loaded and its recording played
    ASSERT_NE(screen.GetWord(), -1);
    EXPECT_EQ(screen.GetState(), kGamePronunciationInput);
    const int sound = g_pObjectManager->GetObjectSound(screen.GetWord(), 0);
    EXPECT_TRUE(m_speech->IsPlaying(sound));
    // The row's length over the sample rate: 4410 frames give 0.2 s. The first word is not
    // assumed, so the expected length is looked up by its sound.
    EXPECT_NEAR(screen.GetNativeSeconds(), kFrames[sound] / 22050.0f, 0.002f);
    Frame();
    EXPECT_EQ(m_frame.info, Text(screen.GetWord()));
    // The native waveform holds the decoded recording and draws its bars.
    CWaveformObject* native = screen.GetPair().GetWaveform(CWaveformPair::kNative);
    EXPECT_GT(native->GetWaveformData()->nCount, 100);
    EXPECT_GT(native->GetVertexCount(), 18);
    // Texts and shapes of the list are hidden on this screen.
    EXPECT_FALSE(g_pObjectManager->IsDrawingShapes());
    for (ButtonFlag on : {kButtonListenWord, kButtonNextWord, kButtonPreviousWord, kButtonRecord}) {
        EXPECT_TRUE(Button(on)) << on;
    }
    for (ButtonFlag off : {kButtonStopRecording, kButtonPlayRecording, kButtonStartTest, kButtonStopTest}) {
        EXPECT_FALSE(Button(off)) << off;
    }
}

TEST_F(PronunciationScreenTest, ListenPlaysTheWordAgain) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    const int sound = g_pObjectManager->GetObjectSound(screen.GetWord(), 0);
    // Two seconds outlast the longest recording of 0.6 s. The clock jumps without a frame, so the
    // speech manager alone notices the end and the screen has no chance to act in between.
    g_now += 2000;
    m_speech->Update();
    ASSERT_FALSE(m_speech->IsPlaying(sound));
    screen.PlayNativeWord();
    EXPECT_TRUE(m_speech->IsPlaying(sound));
    EXPECT_EQ(screen.GetPair().GetWaveform(CWaveformPair::kNative)->GetPlayLength(), 1.0f);
}

TEST_F(PronunciationScreenTest, ARecordingStopsByItselfAfterFiveSecondsAndPlaysBack) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    screen.StartRecording();
    EXPECT_TRUE(screen.IsRecording());
    EXPECT_TRUE(Button(kButtonStopRecording));
    for (ButtonFlag off : {kButtonRecord, kButtonNextWord, kButtonPreviousWord, kButtonListenWord}) {
        EXPECT_FALSE(Button(off)) << off;
    }
    // 0.5 is exact in binary, so ten frames add up to exactly 5.0, and the check at the limit does
    // not hang on rounding.
    g_frameDelta = 0.5f;
    for (int i = 0; i < 10; ++i) {  // 5.0 s: not yet beyond the limit
        Feed(8820);
        Frame();
    }
    EXPECT_TRUE(screen.IsRecording());
    CWaveformObject* take = screen.GetPair().GetWaveform(CWaveformPair::kRecorded);
    EXPECT_GT(take->GetWaveformData()->nCount, 0);  // drawn live while it records
    // The ratio follows the frame time and not the bytes fed: after 5.0 s, a word of 0.2 s gives
    // 25.
    EXPECT_NEAR(screen.GetRecordedRatio(), 5.0f / screen.GetNativeSeconds(), 1e-3f);
    // The eleventh frame brings the take to 5.5 s, past the limit, and the screen stops it without
    // a call to StopRecording.
    Feed(8820);
    Frame();
    EXPECT_FALSE(screen.IsRecording());
    EXPECT_FALSE(Button(kButtonStopRecording));
    for (ButtonFlag on : {kButtonPlayRecording, kButtonRecord, kButtonNextWord, kButtonPreviousWord}) {
        EXPECT_TRUE(Button(on)) << on;
    }
    // The header takes 56 bytes, so anything above that is recorded sound.
    EXPECT_GT(std::filesystem::file_size("documents/tmp.wav"), 56u);
    screen.PlayRecording();
    EXPECT_TRUE(m_audio->IsPlaying(CAudioManager::kRecordingSlot));
    EXPECT_EQ(take->GetPlayLength(), 1.0f);
    // The take is drawn on the native one's time scale: 5.5 s against the word's length.
    EXPECT_NEAR(screen.GetRecordedRatio(), 5.5f / screen.GetNativeSeconds(), 1e-3f);
}

TEST_F(PronunciationScreenTest, NextAndPreviousWrapAroundTheList) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    // The walk starts from whatever word is shown first. The checks below rest on the cycle and
    // not on which word opens it.
    std::vector<int> seen{screen.GetWord()};
    for (int i = 0; i < 3; ++i) {
        screen.NextWord();
        ShowWord();
        EXPECT_EQ(screen.GetState(), kGamePronunciationInput);
        seen.push_back(screen.GetWord());
        EXPECT_TRUE(m_speech->IsPlaying(g_pObjectManager->GetObjectSound(screen.GetWord(), 0)));
    }
    // Three words, each once, and the fourth step is the first again.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_EQ(seen[3], seen[0]);
    screen.PreviousWord();
    ShowWord();
    EXPECT_EQ(screen.GetWord(), seen[2]);
    // Three steps with no frame between them: every call must count, even while the word before it
    // is still loading. In a cycle of three they end where they began, on seen[2].
    screen.PreviousWord();
    screen.PreviousWord();
    screen.PreviousWord();
    ShowWord();
    EXPECT_EQ(screen.GetWord(), seen[2]);
    Frame();
    EXPECT_EQ(m_frame.info, Text(seen[2]));
}

TEST_F(PronunciationScreenTest, EveryWordShowsItsOwnWaveformAcrossTheWrapAndAChangedList) {
    // Replaces the list of three that SetUp wrote. It must come before EnterScreen, which loads
    // the file.
    WriteLesson(2);
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    ASSERT_EQ(screen.GetState(), kGamePronunciationInput);
    EXPECT_TRUE(ShowsItsOwnWaveform(screen));
    int ids[2] = {-1, -1};
    ASSERT_TRUE(g_pObjectManager->FirstWord(&ids[0]));
    ASSERT_TRUE(g_pObjectManager->NextWord(&ids[1]));
    // The order of the cycle is not assumed, so the other word is whichever of the two ids is not
    // on show.
    const int other = screen.GetWord() == ids[0] ? ids[1] : ids[0];
    EXPECT_LT(FramesUntilNeighboursAreReady(screen, {screen.GetWord(), other}), 500);
    // Two words: Next and Previous both reach the other one, wrapping round; some steps come before the
    // neighbours are ready, some after.
    const bool next[] = {true, true, true, false, false, false, true};
    for (size_t i = 0; i < std::size(next); ++i) {
        SCOPED_TRACE(i);
        if (next[i]) {
            screen.NextWord();
        } else {
            screen.PreviousWord();
        }
        ShowWord();
        EXPECT_TRUE(ShowsItsOwnWaveform(screen));
        // Waits after steps 0, 2, 4 and 6, so steps 1, 3 and 5 start with both words held in the
        // cache, while the even ones from 2 on follow with no such wait.
        if (i % 2 == 0) FramesUntilNeighboursAreReady(screen, {ids[0], ids[1]});
    }

    // The list gains a word while the learner is in the list editor; back here, the cycle holds three.
    g_RunState.nRequestedScreen = kEditMindmapScreenId;
    Frame();
    // Entry 2 is "tres", the one the two-word list left out. Its recording has not been shown so
    // far, so the screen has to take it into its cycle after coming back.
    const int added = g_pMindMapManager->AddWord(2);
    ASSERT_NE(added, -1);
    g_RunState.nRequestedScreen = kPronunciationScreenId;
    g_RunState.nRequestedVariant = kVariantReadList;
    Frame();
    ShowWord();
    // Switching away and back keeps the same screen object, so the reference taken earlier still
    // holds, as does any state the screen keeps.
    ASSERT_EQ(g_pCurrentScreen, &screen);
    EXPECT_TRUE(ShowsItsOwnWaveform(screen));
    std::vector<int> seen{screen.GetWord()};
    // Three steps visit all three words and return to the first, so the added word must turn up
    // among them.
    for (int i = 0; i < 3; ++i) {
        FramesUntilNeighboursAreReady(screen, {ids[0], ids[1], added});
        screen.NextWord();
        ShowWord();
        EXPECT_TRUE(ShowsItsOwnWaveform(screen)) << "step " << i;
        seen.push_back(screen.GetWord());
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), added), seen.end());
    EXPECT_EQ(seen[3], seen[0]);
}

TEST_F(PronunciationScreenTest, LeavingTheScreenHidesTheBarAndEndsTheTake) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    screen.StartRecording();
    Feed(11024);
    Frame();
    ASSERT_TRUE(m_audio->IsRecording());
    g_RunState.nRequestedScreen = kEditMindmapScreenId;
    Frame();
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_FALSE(m_frame.bars["recording"]);
    EXPECT_FALSE(m_audio->IsRecording());
    // The size matches the header plus all 11024 bytes fed, so leaving the screen finishes the
    // file without losing sound already captured.
    EXPECT_EQ(std::filesystem::file_size("documents/tmp.wav"), 56u + 11024);
}

TEST_F(PronunciationScreenTest, LeavingTheScreenWhileTheTakePlaysBackSilencesIt) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    screen.StartRecording();
    Feed(22050);
    Frame();
    screen.StopRecording();
    Frame();
    screen.PlayRecording();
    Frame();
    ASSERT_TRUE(m_audio->IsPlaying(CAudioManager::kRecordingSlot));
    g_RunState.nRequestedScreen = kEditMindmapScreenId;
    Frame();
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_FALSE(m_audio->IsPlaying(CAudioManager::kRecordingSlot));
}

TEST_F(PronunciationScreenTest, AListWithoutWordsDoesNotRun) {
    // The list is present but has no words, so there is nothing to load. The word stays -1 and no
    // button may offer an action on it.
    WriteLesson(0);
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    EXPECT_FALSE(screen.IsRunning());
    EXPECT_EQ(screen.GetWord(), -1);
    for (ButtonFlag off : {kButtonListenWord, kButtonNextWord, kButtonPreviousWord, kButtonRecord,
                           kButtonStopRecording, kButtonPlayRecording, kButtonStartTest, kButtonStopTest}) {
        EXPECT_FALSE(Button(off)) << off;
    }
}

TEST_F(PronunciationScreenTest, WithoutCaptureTheRecordButtonStaysOff) {
    g_Globals.SetDocumentsFolder("");  // no folder for tmp.wav: no capture
    // The manager made in SetUp still has capture, so a new one is started now that the folder is
    // unset.
    StartAudio();
    ASSERT_FALSE(m_audio->IsCaptureAvailable());
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    EXPECT_NE(screen.GetWord(), -1);
    EXPECT_TRUE(Button(kButtonListenWord));
    EXPECT_FALSE(Button(kButtonRecord));
    // Stopping normally turns Record back on. Without capture it must leave the button off, even
    // when no take was running.
    screen.StopRecording();
    EXPECT_FALSE(Button(kButtonRecord));
}

TEST_F(PronunciationScreenTest, ATakeThatCannotStartIsNotShownAsRecording) {
    // Removed after the audio manager has started, so capture counts as available and the failure
    // comes only when the take begins. The screen must then fall back to the buttons it had
    // before.
    std::filesystem::remove_all("documents");  // tmp.wav has nowhere to go
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    screen.StartRecording();
    EXPECT_FALSE(screen.IsRecording());
    EXPECT_FALSE(Button(kButtonStopRecording));
    EXPECT_TRUE(Button(kButtonRecord));
    EXPECT_TRUE(Button(kButtonNextWord));
    EXPECT_NE(m_frame.status.find("cannot be recorded"), std::string::npos);
}

TEST_F(PronunciationScreenTest, AnEmptyTakeLeavesPlayBackOff) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    screen.StartRecording();
    Frame();  // the device delivers nothing
    // With no sound captured there is nothing to play back, yet Record must come on again for
    // another try.
    screen.StopRecording();
    EXPECT_FALSE(Button(kButtonPlayRecording));
    EXPECT_TRUE(Button(kButtonRecord));
}

TEST_F(PronunciationScreenTest, AWordWithoutARecordingStillGivesTheTakeAFiniteScale) {
    CPronunciationScreen& screen = EnterScreen();
    // Every recording of the loaded lesson becomes one of no length (a damaged sound table).
    for (int i = 0; i < 3; ++i) g_LessonData.sounds[i].nEndSample = g_LessonData.sounds[i].nStartSample;
    // The table was changed after the entry frame, so stepping on makes the screen load a word
    // under the new lengths.
    screen.NextWord();
    ShowWord();
    EXPECT_EQ(screen.GetNativeSeconds(), 0.0f);
    screen.StartRecording();
    g_frameDelta = 0.5f;
    Feed(11024);
    Frame();
    EXPECT_TRUE(std::isfinite(screen.GetRecordedRatio()));
    // With no native length the take is measured against 5 seconds instead: one frame of 0.5 s
    // gives 0.1.
    EXPECT_NEAR(screen.GetRecordedRatio(), 0.5f / 5.0f, 1e-4f);
    Frame();
    CWaveformObject* take = screen.GetPair().GetWaveform(CWaveformPair::kRecorded);
    // The scale goes into the x positions, so an infinite or undefined ratio would show up in the
    // vertices.
    for (int v = 0; v < take->GetVertexCount(); ++v) ASSERT_TRUE(std::isfinite(take->GetVertices()[v].x));
}

}  // namespace

namespace {

// The pair loads a native recording by its sound index, and state 3, which no step handles, holds the
// screen still.
TEST_F(PronunciationScreenTest, TheNativeWordLoadsByItsSoundAndStateThreeHoldsStill) {
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    const int word = screen.GetWord();
    ASSERT_NE(word, -1);
    CWaveformPair& pair = screen.GetPair();
    CWaveformData* native = pair.GetWaveform(CWaveformPair::kNative)->GetWaveformData();
    const int sound = g_pObjectManager->GetObjectSound(word, 0);
    native->nCount = 0;
    ASSERT_TRUE(pair.LoadNativeWord(sound));
    EXPECT_GT(native->nCount, 100);
    screen.SetStateThree();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(screen.GetState(), 3);
    EXPECT_EQ(screen.GetWord(), word);
}

// With the voices alternating (the default options), every word shown takes the next voice, and the words
// Next and Previous step to are decoded ahead in the voice they will be shown in; asking which one that is
// takes no turn, so the decodes settle and the screen stands still.
TEST_F(PronunciationScreenTest, WithAlternatingVoicesTheNeighboursAreDecodedAheadInTheVoiceTheyWillHave) {
    std::vector<int16_t> pcm;
    int start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::vector<int16_t> tone = sound_fixture::Tone(kFrames[i], 450.0 + 200 * i);
        pcm.insert(pcm.end(), tone.begin(), tone.end());
        sound_fixture::SetRow(3 + i, "voices", start, start + kFrames[i]);
        start += kFrames[i];
    }
    ASSERT_TRUE(sound_fixture::WriteOgg("ogg/voices.ogg", pcm));
    WriteLesson(3, true);
    g_OptionsData.bAlternateVoices = 1;
    CPronunciationScreen& screen = EnterScreen();
    ShowWord();
    int shown = screen.GetShownSound();
    ASSERT_NE(shown, -1);
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        int frames = 0;
        while (!screen.IsStill() && frames < 60) {
            Frame();
            ++frames;
        }
        ASSERT_TRUE(screen.IsStill()) << "the neighbours' decodes do not settle";
        for (int i = 0; i < step; ++i) Frame();  // how long the learner waits changes nothing
        bool held[6];
        for (int s = 0; s < 6; ++s) held[s] = screen.GetWaveformCache().Holds(s);
        if (step % 2 == 0) {
            screen.NextWord();
        } else {
            screen.PreviousWord();
        }
        ShowWord();
        const int now = screen.GetShownSound();
        ASSERT_GE(now, 0);
        EXPECT_NE(now >= 3, shown >= 3) << "the voice did not alternate";
        EXPECT_TRUE(held[now]) << "sound " << now << " was not decoded ahead";
        const CWaveformData* data = screen.GetPair().GetWaveform(CWaveformPair::kNative)->GetWaveformData();
        EXPECT_EQ(std::vector<float>(data->fMagnitudes, data->fMagnitudes + data->nCount),
                  sound_fixture::ReferenceMagnitudes(g_LessonData.sounds[now]));
        shown = now;
    }
}

}  // namespace
