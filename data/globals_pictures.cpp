// The loading screen, the interface resources and the gallery catalogue of the global state object.
#include <algorithm>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "data/gallery_names.h"
#include "data/globals.h"
#include "data/interface_text.h"
#include "data/options_data.h"
#include "data/picture_hooks.h"
#include "data/plain_name.h"
#include "platform/sys/ms_clock.h"

// Runs the loading bar, loads the interface pictures and sounds, and keeps the gallery's texture
// ids, reaching the engine through the callbacks held here. Each callback is tested before use, so
// an unset one skips its work instead of crashing. LoadInterfaceResources calls StepLoadingScreen
// between its stages and LoadGallery calls it while reading pictures; those steps draw only after
// StartLoadingScreen has switched the bar on. In the catalogue, -1 marks a free slot, and the
// count must change together with the slots.
PictureHooks g_PictureHooks;

namespace {

constexpr int kGalleryStepEvery = 20;

constexpr int kTitleLine = 0;
constexpr int kTitleColourState = 0;  // grey
constexpr int kLabelColourState = 2;  // red

bool IsGalleryName(const char* name) {
    return IsPlainFileName(name, kLongestGalleryName) && !IsReservedGalleryName(name);
}

// The regular files of a folder that may be gallery pictures, in case-insensitive name order so that the
// gallery strip shows the same order on every start.
std::vector<std::string> GalleryFileNames(const std::string& folder) {
    // The folder must end in '/', since names are appended to it directly. A folder that cannot be
    // opened gives an empty list.
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsGalleryName(entry->d_name)) continue;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is accepted while subfolders
        // are dropped.
        if (::stat((folder + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = strcasecmp(a.c_str(), b.c_str());
        // Names differing only in case compare equal above; the byte comparison then settles them,
        // so "A.jpg" comes before "a.jpg" whatever order readdir gave.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

}  // namespace

void CGlobals::StartLoadingScreen() {
    m_bLoadingOn = 1;
    if (g_PictureHooks.loadPicture) g_PictureHooks.loadPicture(kLoadingPictureSlot, "Loading.jpg", 0.8f, 0.1f);
    m_nLoadingSteps = 0;
    // Set after the picture is loaded, so that load does not use up the bar's time.
    m_nLoadingDeadline = sys::MsClock() + kLoadingScreenMs;
}

bool CGlobals::StepLoadingScreen() {
    if (!m_bLoadingOn) return false;
    // Whichever limit is reached first ends the screen, and that call draws nothing.
    if (sys::ElapsedMs(m_nLoadingDeadline, sys::MsClock()) > 0 || m_nLoadingSteps >= kLoadingStepLimit) {
        EndLoadingScreen();
        return false;
    }
    if (g_PictureHooks.drawLoadingFrame) {
        // The fraction is taken before the increment: the first frame gets 0, step 17 gets 17/85 =
        // 0.2, and the last gets 84/85.
        g_PictureHooks.drawLoadingFrame(static_cast<float>(m_nLoadingSteps) / kLoadingStepLimit);
    }
    if (g_PictureHooks.pollInput) g_PictureHooks.pollInput();
    ++m_nLoadingSteps;
    return true;
}

void CGlobals::EndLoadingScreen() {
    // StepLoadingScreen may have ended the screen already; this test keeps the picture from being
    // freed twice.
    if (!m_bLoadingOn) return;
    m_bLoadingOn = 0;
    if (g_PictureHooks.freePicture) g_PictureHooks.freePicture(kLoadingPictureSlot);
}

bool CGlobals::LoadInterfaceResources() {
    ShowTitleText();
    if (g_PictureHooks.loadBackground) g_PictureHooks.loadBackground(18, "backgr1.jpg");
    if (g_PictureHooks.loadPicture) {
        g_PictureHooks.loadPicture(2, "scrolbar.tga", 0.1f, 0.1f);
        g_PictureHooks.loadPicture(19, "scrolbar1.tga", 0.1f, 0.1f);
    }
    StepLoadingScreen();
    LoadGallery();
    StepLoadingScreen();
    if (g_PictureHooks.loadSound) {
        const struct {
            int slot;
            const char* name;
        } sounds[] = {{0, "thud.wav"}, {1, "twinkle.wav"}, {2, "thud.wav"}, {3, "smallting.wav"}};
        for (const auto& sound : sounds) g_PictureHooks.loadSound(sound.slot, sound.name);
    }
    if (g_PictureHooks.setSoundVolume) {
        for (int slot = 0; slot < 4; ++slot) g_PictureHooks.setSoundVolume(slot, g_OptionsData.fInterfaceVolume);
        // Slot 4 follows the speech volume, unlike the four interface sounds loaded above.
        g_PictureHooks.setSoundVolume(4, g_OptionsData.fSpeechVolume);
    }
    StepLoadingScreen();
    return true;
}

void CGlobals::ShowTitleText() {
    if (g_PictureHooks.showText) g_PictureHooks.showText(kTitleLine, u"Tavelion", kTitleColourState);
}

void CGlobals::ShowLabelText(int line, int label) {
    if (g_PictureHooks.showText && g_pInterfaceText) {
        g_PictureHooks.showText(line, g_pInterfaceText->GetLabel(label), kLabelColourState);
    }
}

void CGlobals::LoadGallery() {
    m_nGalleryCount = 0;
    // Ids still held are overwritten without being released, so call FreeGallery before loading
    // again.
    for (int32_t& id : m_nGalleryIds) id = -1;
    if (!g_PictureHooks.addTexture) return;

    const std::string folder = m_szPicturesFolder;
    int loaded = 0;
    for (const std::string& name : GalleryFileNames(folder)) {
        // Checked before loading, so a full catalogue never takes a texture it cannot keep.
        if (IsGalleryFull()) break;
        const int id = g_PictureHooks.addTexture((folder + name).c_str(), __FILE__, __LINE__);
        if (id < 0) continue;  // not a picture we can read
        // Only readable pictures count: a full catalogue of 250 advances the bar 12 times, at 20,
        // 40 and so on to 240.
        if (++loaded % kGalleryStepEvery == 0) StepLoadingScreen();
        if (!AddGalleryPicture(id)) {
            if (g_PictureHooks.releaseTexture) g_PictureHooks.releaseTexture(id);
            break;
        }
    }
}

bool CGlobals::AddGalleryPicture(int id) {
    if (IsGalleryFull()) return false;
    // The lowest free slot is taken, so a removed picture's place is reused first. The id must not
    // be -1, or the count would rise while the slot stayed free.
    for (int slot = 0; slot < kGalleryCapacity; ++slot) {
        if (m_nGalleryIds[slot] == -1) {
            m_nGalleryIds[slot] = id;
            ++m_nGalleryCount;
            return true;
        }
    }
    return false;
}

bool CGlobals::RemoveGalleryPicture(int id) {
    // Without this test, -1 would match a free slot and lower the count.
    if (id == -1) return false;
    for (int slot = 0; slot < kGalleryCapacity; ++slot) {
        // Only the first match is cleared: an id held in two slots needs two calls, each releasing
        // one reference.
        if (m_nGalleryIds[slot] == id) {
            if (g_PictureHooks.releaseTexture) g_PictureHooks.releaseTexture(id);
            m_nGalleryIds[slot] = -1;
            --m_nGalleryCount;
            return true;
        }
    }
    return false;
}

void CGlobals::FreeGallery() {
    if (!g_PictureHooks.releaseTexture) return;
    for (int slot = 0; slot < kGalleryCapacity; ++slot) {
        if (m_nGalleryIds[slot] != -1) g_PictureHooks.releaseTexture(m_nGalleryIds[slot]);
    }
}
