// The interface resources of the global state object: the title in the 3D text, the background, the
// scroll-bar pictures, the gallery and the interface sounds. They reach both the engine and the sound
// device, so they live with the screens, the lowest folder above both.
#include "data/globals.h"
#include "data/interface_text.h"
#include "data/options_data.h"
#include "platform/gfx/math/gfx_math.h"
#include "rlib/background_manager.h"
#include "rlib/picture_manager.h"
#include "mindmap/text3d_manager.h"
#include "sound/audio_manager.h"

namespace {

constexpr int kTitleLine = 0;
constexpr int kTitleColourState = 0;  // grey
constexpr int kLabelColourState = 2;  // red
constexpr float kTextTilt = -0.4712f;  // radians about x, towards the viewer

// A centred line of one colour, tilted towards the viewer.
void ShowTiltedLine(int line, const char16_t* text, int colourState) {
    if (!g_pText3DManager || !text) return;
    g_pText3DManager->SetText(line, text);
    g_pText3DManager->SetCentred(line, true, 0.0f);
    g_pText3DManager->SetCharColour(line, colourState, 0);
    g_pText3DManager->SetLineMatrix(line, gfx::RotationX(kTextTilt));
}

}  // namespace

bool CGlobals::LoadInterfaceResources() {
    LoadMainMenuResources();
    LoadGalleryStripResources();
    LoadInterfaceSounds();
    return true;
}

void CGlobals::LoadMainMenuResources() {
    ShowTitleText();
    if (g_pBackgroundManager) g_pBackgroundManager->LoadPicture(kMainMenuBackground, "backgr1.jpg");
}

void CGlobals::LoadGalleryStripResources() {
    if (g_pPictureManager) {
        g_pPictureManager->LoadPicture(2, "scrolbar.tga", 0.1f, 0.1f);
        g_pPictureManager->LoadPicture(19, "scrolbar1.tga", 0.1f, 0.1f);
    }
    StepLoadingScreen();
    LoadGallery();
    StepLoadingScreen();
}

void CGlobals::LoadInterfaceSounds() {
    if (g_pAudioManager) {
        const struct {
            int slot;
            const char* name;
        } sounds[] = {{0, "thud.wav"}, {1, "twinkle.wav"}, {2, "thud.wav"}, {3, "smallting.wav"}};
        for (const auto& sound : sounds) g_pAudioManager->LoadWave(sound.slot, sound.name);
        for (int slot = 0; slot < 4; ++slot) g_pAudioManager->SetVolume(slot, g_OptionsData.fInterfaceVolume);
        g_pAudioManager->SetVolume(4, g_OptionsData.fSpeechVolume);
    }
    StepLoadingScreen();
}

void CGlobals::ShowTitleText() { ShowTiltedLine(kTitleLine, u"Tavelion", kTitleColourState); }

void CGlobals::ShowLabelText(int line, int label) {
    if (g_pInterfaceText) ShowTiltedLine(line, g_pInterfaceText->GetLabel(label), kLabelColourState);
}
