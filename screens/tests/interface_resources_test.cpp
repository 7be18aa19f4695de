// The interface resources loaded through the real engine, the headless sound device and the 3D text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/interface_text.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "platform/gfx/math/gfx_math.h"
#include "rlib/tests/picture_engine_fixture.h"
#include "mindmap/text3d_manager.h"
#include "sound/audio_manager.h"

namespace {

// A short 16-bit stereo PCM wave file at the program's sample rate.
std::vector<uint8_t> WaveFile() {
    // 64 frames of two 16-bit channels take 4 bytes each, so the data chunk holds 256 bytes.
    const uint32_t frames = 64, dataBytes = frames * 4;
    std::vector<uint8_t> bytes;
    // Wave headers are little-endian, so the lowest byte goes first whatever the host's byte
    // order: 22050, which is 0x5622, is stored as 22 56 00 00.
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, and with the 256 data bytes 292.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(22050);
    put32(22050 * 4);
    put16(4);
    put16(16);
    tag("data");
    put32(dataBytes);
    // The cast wraps at 256 and 7 is odd, so the 256 bytes take each value once and the sound
    // isn't silence.
    for (uint32_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
    return bytes;
}

// Compares element by element, i / 4 being the row and i % 4 the column, with an absolute
// tolerance for rounding in the rotation.
bool SameMatrix(const gfx::Matrix& a, const gfx::Matrix& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(a.m[i / 4][i % 4] - b.m[i / 4][i % 4]) > 1e-6f) return false;
    }
    return true;
}

// Adds sound, 3D text and interface texts to the picture engine. All three managers are created,
// but only audio goes through Init here.
class InterfaceResourcesTest : public PictureEngineTest {
protected:
    void SetUp() override {
        PictureEngineTest::SetUp();
        g_Globals.EndLoadingScreen();
        // The switch is static and outlives the test, so it is set before the audio manager is
        // created and put back in TearDown once that manager is destroyed.
        CSoundManager::UseHeadlessDevices(true);
        AddMindMapManagers(engine_);
        engine_.Create(EngineSelection::Only({EngineManager::Audio, EngineManager::Text3D, EngineManager::InterfaceText}));
        ASSERT_TRUE(engine_.Init(EngineSelection::Only({EngineManager::Audio})));
        g_pInterfaceText->SetDefaultTexts();
    }
    void TearDown() override {
        g_Globals.EndLoadingScreen();
        g_Globals.FreeGallery();
        g_Globals.LoadGallery();  // the next test starts with an empty catalogue
        engine_.Destroy(EngineSelection::Only({EngineManager::Audio, EngineManager::Text3D, EngineManager::InterfaceText}));
        CSoundManager::UseHeadlessDevices(false);
        PictureEngineTest::TearDown();
    }
};

}  // namespace

TEST_F(InterfaceResourcesTest, LoadIntoTheirSlotsWithThreeLoadingSteps) {
    WritePng("common/backgr1.jpg", Solid(32, 24, 0xFF303060));
    testing_support::WriteBytes("common/scrolbar.tga", image::EncodeTga32(Solid(16, 8, 0xFFC0C0D0)));
    testing_support::WriteBytes("common/scrolbar1.tga", image::EncodeTga32(Solid(16, 8, 0xFFD0A060)));
    WritePng("common/pictures/perro.png", Solid(8, 8, 0xFF806040));
    for (const char* name : {"thud.wav", "twinkle.wav", "smallting.wav"}) {
        testing_support::WriteBytes(std::string(g_Globals.GetSoundsFolder()) + name, WaveFile());
    }
    g_Globals.StartLoadingScreen();
    // Counted after the loading screen has started, so that only frames presented during the load
    // itself are in the difference.
    const int presents = surface_->PresentCount();
    EXPECT_TRUE(g_Globals.LoadInterfaceResources());
    EXPECT_EQ(surface_->PresentCount(), presents + 3);

    EXPECT_GE(g_pBackgroundManager->GetTextureId(kMainMenuBackground), 0);
    EXPECT_GE(g_pPictureManager->GetSlot(2).textureId, 0);
    EXPECT_STREQ(g_pPictureManager->GetSlot(2).szName, "scrolbar.tga");
    EXPECT_GE(g_pPictureManager->GetSlot(19).textureId, 0);
    EXPECT_STREQ(g_pPictureManager->GetSlot(19).szName, "scrolbar1.tga");
    EXPECT_FLOAT_EQ(g_pPictureManager->GetSlot(19).width, 0.1f);
    EXPECT_FLOAT_EQ(g_pPictureManager->GetSlot(19).height, 0.1f);
    // Only perro.png was written to the pictures folder; an exact count needs a catalogue that no
    // earlier test left filled.
    EXPECT_EQ(g_Globals.GetGalleryCount(), 1);
    for (int slot = 0; slot < 4; ++slot) EXPECT_NE(g_pAudioManager->GetSound(slot), nullptr) << slot;

    ScreenRect rect;
    // A loaded picture has no rectangle until it has been drawn; the same call returns 0 after the
    // frame below.
    EXPECT_EQ(g_pPictureManager->GetPictureRect(2, &rect), -1);
    BeginFrame();
    g_pPictureManager->DrawPicture(2, 0.5f, 0.5f, 0);
    EndFrame();
    ASSERT_EQ(g_pPictureManager->GetPictureRect(2, &rect), 0);
    // Drawn at 0.5 with a size of 0.1, the picture ends at 0.6 both ways.
    EXPECT_FLOAT_EQ(rect.right, 0.6f);
    EXPECT_FLOAT_EQ(rect.bottom, 0.6f);
    EXPECT_TRUE(Near(Rgb(110, 82), 0xC0C0D0)) << std::hex << Rgb(110, 82);
    EXPECT_EQ(g_pPictureManager->FreePicture(2), 0);
    // The first call emptied the slot, so a second one reports -1. Freeing comes last because the
    // checks above still need the picture.
    EXPECT_EQ(g_pPictureManager->FreePicture(2), -1);
}

// The title and a label: centred lines of one colour state, tilted by the same rotation about x.
TEST_F(InterfaceResourcesTest, TitleAndLabelTextFillTheirLines) {
    const int label = 3;
    struct Case {
        const char* what;
        int line;
        std::u16string text;
        int colourState;
    };
    const Case cases[] = {
        {"title", 0, u"Tavelion", 0},
        {"label", 5, g_pInterfaceText->GetLabel(label), 2},
    };
    // With an empty label the colour loop below would run zero times and prove nothing.
    ASSERT_FALSE(cases[1].text.empty());
    // Whatever the lines held before is replaced.
    for (const Case& c : cases) {
        // These 34 characters outlast the title's 8, so a tail left behind would show in the
        // length; the cursor switched on here must likewise be off afterwards.
        g_pText3DManager->SetText(c.line, u"an old line, longer than the title");
        g_pText3DManager->SetCharColour(c.line, 4, 0);
        g_pText3DManager->SetCursor(c.line, true, 2);
    }
    g_Globals.ShowTitleText();
    g_Globals.ShowLabelText(5, label);
    // About 27 degrees, given in radians.
    const gfx::Matrix tilt = gfx::RotationX(-0.4712f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Text3DLine* line = g_pText3DManager->GetLine(c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(std::u16string(line->szText), c.text);
        // The comparison above stops at the terminator, so the stored length is checked on its
        // own.
        EXPECT_EQ(line->nLength, static_cast<int>(c.text.size()));
        EXPECT_EQ(line->bCentred, 1);
        EXPECT_EQ(line->bCursorShown, 0);
        for (int i = 0; i < line->nLength; ++i) EXPECT_EQ(line->nColourState[i], c.colourState) << i;
        EXPECT_TRUE(SameMatrix(line->lineMatrix, tilt));
    }
    // Another line is left alone.
    EXPECT_EQ(g_pText3DManager->GetLine(1)->nLength, 0);
    EXPECT_TRUE(SameMatrix(g_pText3DManager->GetLine(1)->lineMatrix, gfx::Identity()));
}
