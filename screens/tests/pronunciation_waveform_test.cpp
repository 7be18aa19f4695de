// The native waveform of shipped words, built as the pronunciation screen builds it now (magnitudes
// decoded a slice a frame into its cache, then copied when the word is shown), against the one-pass decode
// it always had: the bars must not change. Reads the installation folder the build lays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "mindmap/waveform_object.h"
#include "screens/pronunciation_screen.h"
#include "sound/tests/reference_waveform.h"
#include "sound/waveform_cache.h"

namespace fs = std::filesystem;

namespace {

class ShippedWaveformTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        fs::current_path(TAVELION_APP_DIR);
        g_Globals.SetOggFolder("");
        g_Globals.InitPaths();
        FILE* f = std::fopen("text/lesson", "rb");
        m_loaded = f && std::fread(&g_LessonData, sizeof(LessonData), 1, f) == 1;
        if (f) std::fclose(f);
    }
    void TearDown() override {
        std::memset(&g_LessonData, 0, sizeof g_LessonData);
        fs::current_path(m_previous);
    }

    // The rows tried: the longest recording, the first and the last of the table, and one between.
    std::vector<int> Rows() const {
        const int count = std::min(g_LessonData.nSoundCount, kMaxSoundEntries);
        int longest = 0;
        for (int i = 0; i < count; ++i) {
            const SoundEntry& a = g_LessonData.sounds[i];
            const SoundEntry& b = g_LessonData.sounds[longest];
            if (a.nEndSample - a.nStartSample > b.nEndSample - b.nStartSample) longest = i;
        }
        return {longest, 0, count / 2, count - 1};
    }

    fs::path m_previous;
    bool m_loaded = false;
};

// A waveform object on a row of its own, as the pair holds one.
struct Waveform {
    Waveform() { object.Create(0, SceneObjectRow{&position, &position, &scale, &used, colour}, nullptr, nullptr); }
    Float3 position{}, scale{1, 1, 1};
    uint8_t used = 1;
    ArgbColour colour[2] = {};
    CWaveformObject object;
};

::testing::AssertionResult SameBars(const CWaveformObject& got, const CWaveformObject& want) {
    if (got.GetVertexCount() != want.GetVertexCount()) {
        return ::testing::AssertionFailure() << got.GetVertexCount() << " vertices instead of " << want.GetVertexCount();
    }
    for (int i = 0; i < want.GetVertexCount(); ++i) {
        const GridVertex& a = got.GetVertices()[i];
        const GridVertex& b = want.GetVertices()[i];
        if (a.x != b.x || a.y != b.y || a.z != b.z || a.colour != b.colour) {
            return ::testing::AssertionFailure() << "vertex " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ShippedWaveformTest, TheScreensWaysGiveTheBarsOfTheOnePassDecode) {
    ASSERT_TRUE(m_loaded) << "no shipped lesson in " << TAVELION_APP_DIR;
    ASSERT_GT(g_LessonData.nSoundCount, 2);
    for (int row : Rows()) {
        SCOPED_TRACE(row);
        const std::vector<float> magnitudes = sound_fixture::ReferenceMagnitudes(g_LessonData.sounds[row]);
        ASSERT_GT(magnitudes.size(), 100u);
        auto want = std::make_unique<Waveform>();
        std::copy(magnitudes.begin(), magnitudes.end(), want->object.GetWaveformData()->fMagnitudes);
        want->object.GetWaveformData()->nCount = static_cast<int32_t>(magnitudes.size());
        want->object.Build(1.0f);
        ASSERT_GT(want->object.GetVertexCount(), 1000);

        const int sounds[] = {row};
        // A neighbour decoded over the frames before Next reaches it.
        auto neighbour = std::make_unique<CWaveformCache>();
        int frames = 1;
        while (!neighbour->Prefetch(sounds, 0) && frames < 100000) ++frames;
        EXPECT_GT(frames, 10);
        // The first word: the entry frame's slice, the rest in the frame that shows it.
        auto first = std::make_unique<CWaveformCache>();
        first->Prefetch(sounds, CPronunciationScreen::kFirstWordDecodeMicroseconds / 10);
        // A word nothing prepared.
        auto cold = std::make_unique<CWaveformCache>();
        for (CWaveformCache* cache : {neighbour.get(), first.get(), cold.get()}) {
            auto got = std::make_unique<Waveform>();
            got->object.SetSource(-1, row);
            got->object.Reset();
            ASSERT_TRUE(cache->MakeWaveform(got->object.GetWaveformData(), row));
            got->object.Build(1.0f);
            EXPECT_TRUE(SameBars(got->object, want->object));
        }
    }
}

}  // namespace
