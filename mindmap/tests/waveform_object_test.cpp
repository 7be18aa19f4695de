// Waveform objects: the bars built from the magnitudes, the selection and playing a selected part of a
// lesson recording or of the learner's take.
#include "mindmap/waveform_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "sound/tests/sound_test_fixture.h"

namespace {

// Backing store for one scene row. MakeWaveform hands out the addresses of these fields, so a Row
// is declared before its waveform and outlives it.
struct Row {
    Float3 position{}, alternate{}, scale{1, 1, 1};
    uint8_t used = 1;
    ArgbColour colour[2] = {};
};

// Magnitudes are written only up to kWaveformCapacity, so a count beyond the array is a legal
// argument.
std::unique_ptr<CWaveformObject> MakeWaveform(Row& row, int count, float magnitude) {
    auto w = std::make_unique<CWaveformObject>();
    EXPECT_TRUE(w->Create(0, SceneObjectRow{&row.position, &row.alternate, &row.scale, &row.used, row.colour},
                          nullptr, nullptr));
    CWaveformData* data = w->GetWaveformData();
    for (int i = 0; i < std::min(count, kWaveformCapacity); ++i) data->fMagnitudes[i] = magnitude;
    // The count goes in unclamped, which lets a case give Build a count larger than the array,
    // such as 50000.
    data->nCount = count;
    return w;
}

// The bar of magnitude i: the vertices after the cursor's 18, six per bar.
const GridVertex* Bar(const CWaveformObject& w, int i) { return w.GetVertices() + 18 + 6 * i; }

float BarLeft(const GridVertex* v) { return std::min({v[0].x, v[1].x, v[2].x, v[5].x}); }
float BarRight(const GridVertex* v) { return std::max({v[0].x, v[1].x, v[2].x, v[5].x}); }
// Only the bar's first triangle is read, so these two helpers rely on that triangle touching both
// the bottom and the top edge.
float BarBottom(const GridVertex* v) { return std::min({v[0].y, v[1].y, v[2].y}); }
float BarTop(const GridVertex* v) { return std::max({v[0].y, v[1].y, v[2].y}); }

TEST(WaveformBuild, BarsBoxAndSelectedRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The box is one step longer than the bars' nominal 10 * width, because the last bar is two
    // steps wide: 1000 magnitudes at width 1 give a step of 0.01 and 1001 * 0.01 = 10.01, while a
    // single magnitude gives 2 * 10 = 20. A zero magnitude still gets a bar 0.01 high. For the
    // selection, 0.2 and 0.6 of 1000 bars would be 200 and 600; the expected 203 and 601 pin down
    // exactly where the colour changes.
    struct Case {
        const char* name;
        int count;
        float magnitude, width, start, end;
        int vertices;  // expected
        float boxMaxX, barBottom, barTop;
        int firstGreen, lastGreen;  // -1: none
    } cases[] = {
        {"no magnitudes", 0, 0.5f, 1, 0, 0, 0, 0, 0, 0, -1, -1},
        {"one magnitude", 1, 0.5f, 1, 0, 0, 18 + 6, 20.0f, -0.5f, 0.5f, -1, -1},
        {"1000 at width 1", 1000, 0.5f, 1, 0, 0, 18 + 6000, 10.01f, -0.5f, 0.5f, -1, -1},
        {"1000 at width 2", 1000, 0.25f, 2, 0, 0, 18 + 6000, 20.02f, -0.25f, 0.25f, -1, -1},
        {"zero magnitude", 1000, 0.0f, 1, 0, 0, 18 + 6000, 10.01f, 0.0f, 0.01f, -1, -1},
        {"selection 0.2 to 0.6", 1000, 1.0f, 1, 0.2f, 0.6f, 18 + 6000, 10.01f, -1.0f, 1.0f, 203, 601},
        {"30000: the store's room", 30000, 0.5f, 1, 0, 0, kWaveformVertexLimit, 30001 * 10.0f / 30000, -0.5f,
         0.5f, -1, -1},
        {"more than the data holds", 50000, 0.5f, 1, 0, 0, kWaveformVertexLimit, 40001 * 10.0f / 40000, -0.5f,
         0.5f, -1, -1},
        {"width 0", 1000, 0.5f, 0, 0, 0, 0, 0, 0, 0, -1, -1},
        {"infinite width", 1000, 0.5f, inf, 0, 0, 0, 0, 0, 0, -1, -1},
        {"width not a number", 1000, 0.5f, nan, 0, 0, 0, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        auto w = MakeWaveform(row, c.count, c.magnitude);
        w->SetSelection(c.start, c.end);
        w->Build(c.width);
        // Fatal, because the loops below index the vertices on the strength of this count.
        ASSERT_EQ(w->GetVertexCount(), c.vertices);
        gfx::Vec3 min, max;
        w->GetBounds(0, &min, &max);
        // Build has to bring an oversized count down to the capacity in the data itself, not just
        // in its own loop.
        EXPECT_LE(w->GetWaveformData()->nCount, kWaveformCapacity);
        if (c.vertices == 0) {
            // Nothing drawn, and nothing at infinity to pick.
            EXPECT_EQ(max.x, 0.0f);
            // Leaving here also keeps a count of 0 away from the division by n below.
            continue;
        }
        // The step follows from the clamped count, so 50000 magnitudes are spaced as
        // kWaveformCapacity of them.
        const int n = std::min(c.count, kWaveformCapacity);
        const float step = 10 * c.width / static_cast<float>(n);
        EXPECT_FLOAT_EQ(max.x, c.boxMaxX);
        EXPECT_FLOAT_EQ(min.x, 0.0f);
        EXPECT_FLOAT_EQ(min.y, -1.0f);
        EXPECT_FLOAT_EQ(max.z, 0.2f);
        // Half the box length to the left, so a box of 10.01 is shifted by -5.005 and lies centred
        // on the object's position.
        EXPECT_FLOAT_EQ(w->GetCentringX(), -c.boxMaxX / 2);
        // The cursor at the start, two steps wide, translucent white.
        for (int v = 0; v < 18; ++v) EXPECT_EQ(w->GetVertices()[v].colour, kWaveformCursorColour);
        const GridVertex* first = Bar(*w, 0);
        EXPECT_FLOAT_EQ(BarLeft(first), 0.0f);
        EXPECT_FLOAT_EQ(BarRight(first), 2 * step);  // neighbours overlap by half
        EXPECT_FLOAT_EQ(BarBottom(first), c.barBottom);
        EXPECT_FLOAT_EQ(BarTop(first), c.barTop);
        // Bars that fit completely behind the cursor's 18 vertices. With 1000 magnitudes that is
        // all of them; with 30000 the vertex limit decides, and the bar cut off at the end is left
        // out of the colour check.
        const int whole = std::min(n, (kWaveformVertexLimit - 18) / 6);
        int firstGreen = -1, lastGreen = -1;
        for (int i = 0; i < whole; ++i) {
            const uint32_t colour = Bar(*w, i)->colour;
            ASSERT_TRUE(colour == kWaveformBarColour || colour == kWaveformSelectedColour);
            if (colour == kWaveformSelectedColour) {
                if (firstGreen < 0) firstGreen = i;
                lastGreen = i;
            }
        }
        EXPECT_EQ(firstGreen, c.firstGreen);
        EXPECT_EQ(lastGreen, c.lastGreen);
        // This runs over the cut-off bar's vertices too. The fatal checks stop at the first bad
        // vertex instead of reporting many thousands.
        for (int v = 0; v < c.vertices; ++v) {
            ASSERT_TRUE(std::isfinite(w->GetVertices()[v].x)) << "vertex " << v;
            ASSERT_EQ(w->GetVertices()[v].nz, 1.0f);
        }
    }
}

TEST(WaveformBuild, TheBarsOf30000MagnitudesThatFitAreWholeAndOneTriangleOfTheNext) {
    Row row;
    auto w = MakeWaveform(row, 30000, 0.5f);
    // All 30000 bars would need 18 + 180000 vertices, more than the limit allows, so Build has to
    // stop part way through a bar.
    w->Build(1.0f);
    // 18 cursor vertices and 21,329 whole bars, then four vertices of bar 21,329: one whole triangle.
    EXPECT_EQ(18 + 6 * 21329 + 4, w->GetVertexCount());
    // Integer division drops the odd vertex: 127996 / 3 gives 42665 triangles, which is 6 for the
    // cursor, 42658 for the whole bars and 1 more.
    EXPECT_EQ(w->GetVertexCount() / 3, 6 + 2 * 21329 + 1);
}

TEST(WaveformBuild, TheCursorStandsAtItsFractionOfTheLength) {
    Row row;
    auto w = MakeWaveform(row, 1000, 0.5f);
    w->SetSelection(0.75f, 0.75f);
    w->UpdateCursor();  // nothing plays: the cursor rests at the selection's start
    EXPECT_FLOAT_EQ(w->GetCursor(), 0.75f);
    // Build comes after UpdateCursor because the cursor's vertices are made here from the fraction
    // set there.
    w->Build(1.0f);
    float left = 1e9f, right = -1e9f, back = 0;
    for (int v = 0; v < 18; ++v) {
        left = std::min(left, w->GetVertices()[v].x);
        right = std::max(right, w->GetVertices()[v].x);
        back = std::max(back, w->GetVertices()[v].z);
    }
    // The fraction applies to the nominal length of 10, not to the box's 10.01: 0.75 * 10 = 7.5,
    // and two steps of 0.01 put the right edge at 7.52.
    EXPECT_FLOAT_EQ(left, 7.5f);
    EXPECT_FLOAT_EQ(right, 7.52f);
    EXPECT_FLOAT_EQ(back, 5.0f);
}

TEST(WaveformSelection, DragClickAndClear) {
    Row row;
    auto w = MakeWaveform(row, 100, 0.5f);
    // Without picks the pick position is 0; the rules on a selection read it through GetPickU.
    w->SetSelecting(false);
    // Extending while no selection is in progress starts one at the pick position, here 0.
    w->ExtendSelection();
    EXPECT_TRUE(w->IsSelecting());
    EXPECT_EQ(w->GetSelectionStart(), 0.0f);
    EXPECT_FALSE(w->IsPickInsideSelection());  // an empty selection holds nothing
    w->SetSelection(0.0f, 0.5f);
    // The start itself counts as inside once the selection has some length.
    EXPECT_TRUE(w->IsPickInsideSelection());  // 0 lies in 0..0.5
    w->SetSelection(0.2f, 0.5f);
    EXPECT_FALSE(w->IsPickInsideSelection());
    w->ClearSelection();
    EXPECT_EQ(w->GetSelectionStart(), 0.0f);
    EXPECT_EQ(w->GetSelectionEnd(), 0.0f);
    EXPECT_EQ(w->GetCursor(), 0.0f);
    w->GetWaveformData()->nCount = 10;
    w->Reset();
    EXPECT_EQ(w->GetWaveformData()->nCount, 0);
    EXPECT_FALSE(w->IsSelecting());
    // After Reset the count is 0, so a rebuild must also drop the bars.
    w->Build(1.0f);
    EXPECT_EQ(w->GetVertexCount(), 0);
}

// Time in milliseconds for the speech manager. Tests move it by hand, so playing takes no real
// time and gives the same result on each run.
uint32_t g_now = 1000;
uint32_t FakeClock() { return g_now; }

// A lesson recording of 4 s in row 3 and a learner's take of 4 s in slot 4.
class WaveformPlayTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        sound_fixture::SetRow(3, "words", 0, 3 * kWordFrames);
        // Index 3 has to lie below the sound count, hence 4.
        g_LessonData.nSoundCount = 4;
        g_now = 1000;
        StartSpeech();
    }
    void TearDown() override {
        // The folder is a global that RecordTake points into the test's own directory, so it is
        // cleared before the base class tears down.
        g_Globals.SetDocumentsFolder("");
        SoundTest::TearDown();
    }
    CSpeechManager::ClockFunction SpeechClock() const override { return &FakeClock; }
    // A take of `seconds` whose left value at frame i is i % 30000.
    void RecordTake(float seconds) {
        std::filesystem::create_directory("documents");
        // Audio is stopped around the change of folder and started again once the new one is set.
        StopAudio();
        g_Globals.SetDocumentsFolder((m_dir.Path() + "/documents").c_str());
        StartAudio();
        // Static, so the pointer given to StartRecording stays valid after this function returns.
        static CWaveformData scratch;
        ASSERT_TRUE(m_audio->StartRecording(&scratch));
        const int frames = static_cast<int>(seconds * 22050);
        // Two 16-bit values per frame, left then right; the right one stays 0. Four seconds are
        // 88200 frames or 352800 bytes.
        std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
        // The remainder keeps the value within int16_t, and the value heard later tells which
        // frame is playing.
        for (int i = 0; i < frames; ++i) pcm[2 * i] = static_cast<int16_t>(i % 30000);
        const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());
        // 88200 bytes are one second of 4-byte frames at 22050 Hz. FrameMove follows each piece so
        // it is handled before the next arrives, and passes 0 so no time goes by yet.
        for (size_t at = 0; at < pcm.size() * 2; at += 88200) {
            const size_t n = std::min<size_t>(88200, pcm.size() * 2 - at);
            m_audio->GetSoundManager()->GetCaptureDevice()->Feed(bytes + at, static_cast<uint32_t>(n));
            m_audio->FrameMove(0.0f);
        }
        m_audio->FrameMove(seconds);
        ASSERT_TRUE(m_audio->StopRecording());
        ASSERT_TRUE(m_audio->LoadRecording());
    }
};

// Positions are fractions of the recording's length. Both play tests run the same table, so a
// lesson recording and a take must follow the same rules.
struct PartCase {
    float start, end;
    float playStart, length;  // expected
};
constexpr PartCase kPartCases[] = {
    {0.0f, 0.0f, 0.0f, 1.0f},      // the whole recording
    {0.75f, 0.75f, 0.75f, 0.25f},  // a click: from there to the end
    {0.2f, 0.6f, 0.2f, 0.4f},      // a selected part
    {0.5f, 1.7f, 0.5f, 0.5f},      // an end beyond the recording stops at its end
    {1.5f, 1.5f, 1.0f, 0.0f},      // a start beyond it plays nothing more
};

TEST_F(WaveformPlayTest, ANativeSelectionPlaysItsPartWithTheCursorRunningAlong) {
    const float seconds = 3 * kWordFrames / 22050.0f;
    for (const PartCase& c : kPartCases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        Row row;
        auto w = MakeWaveform(row, 100, 0.5f);
        w->SetSource(-1, 3);
        w->SetSelection(c.start, c.end);
        // Succeeds even when nothing is left to play, as with a start of 1.5.
        ASSERT_TRUE(w->PlaySelection());
        // PlaySelection writes the limited start back into the selection: 1.5 becomes 1.0.
        EXPECT_FLOAT_EQ(w->GetSelectionStart(), c.playStart);
        EXPECT_FLOAT_EQ(w->GetPlayLength(), c.length);
        EXPECT_FLOAT_EQ(w->GetCursor(), c.playStart);
        // Half the part's time later the cursor is half way along it.
        const auto half = static_cast<uint32_t>(std::lround(500 * seconds * c.length));
        g_now += half;
        // The speech manager takes in the new time first; the cursor is then read from its state.
        m_speech->Update();
        w->UpdateCursor();
        if (c.length > 0) {
            ASSERT_TRUE(m_speech->IsPlaying(3));
            // The tolerance covers the rounding of the half time to whole milliseconds.
            EXPECT_NEAR(w->GetCursor(), c.playStart + c.length / 2, 0.01f);
        }
        // Once it is over the cursor goes back to the start.
        g_now += 2 * half + 50;
        // The clock is now at least 50 ms past the part's end, even for a part of length 0.
        m_speech->Update();
        w->UpdateCursor();
        EXPECT_FALSE(m_speech->IsPlaying(3));
        EXPECT_FLOAT_EQ(w->GetCursor(), c.playStart);
    }
}

TEST_F(WaveformPlayTest, ARecordedSelectionPlaysItsPartOfTheTake) {
    // Recorded once; each case then plays its part of the same take.
    RecordTake(4.0f);
    for (const PartCase& c : kPartCases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        Row row;
        CRecordingWaveform w;
        ASSERT_TRUE(w.Create(1, SceneObjectRow{&row.position, &row.alternate, &row.scale, &row.used, row.colour},
                             nullptr, nullptr));
        w.SetSource(0, CAudioManager::kRecordingSlot);
        w.SetSelection(c.start, c.end);
        ASSERT_TRUE(w.PlaySelection());
        EXPECT_FLOAT_EQ(w.GetPlayLength(), c.length);
        EXPECT_FLOAT_EQ(w.GetCursor(), c.playStart);
        if (c.playStart < 1.0f) {
            // The take is heard from the start of the part.
            const int frame = static_cast<int>(88200 * 4.0 * c.playStart) / 4;
            // For a start of 0.75 the frame is 66150, so the left value heard first is 66150 %
            // 30000 = 6150.
            EXPECT_EQ(Render(1)[0], static_cast<int16_t>(frame % 30000));
        }
        // A take advances by the seconds given to FrameMove, not by the fake clock, which allows
        // the tighter tolerance below.
        m_audio->FrameMove(4.0f * c.length / 2);
        w.UpdateCursor();
        if (c.length > 0) {
            ASSERT_TRUE(m_audio->IsPlaying(CAudioManager::kRecordingSlot));
            EXPECT_NEAR(w.GetCursor(), c.playStart + c.length / 2, 1e-4f);
        }
        // The extra 0.01 s carries playback past the end instead of exactly onto it, and is all
        // the time a part of length 0 gets.
        m_audio->FrameMove(4.0f * c.length / 2 + 0.01f);
        w.UpdateCursor();
        EXPECT_FALSE(m_audio->IsPlaying(CAudioManager::kRecordingSlot));
        EXPECT_FLOAT_EQ(w.GetCursor(), c.playStart);
    }
}

}  // namespace
