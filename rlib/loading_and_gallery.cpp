// The loading screen and the gallery catalogue of the global state object: members that draw with the
// picture table and the device and load through the texture cache, so they live with the engine.
#include "rlib/loading_and_gallery.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "data/gallery_names.h"
#include "data/globals.h"
#include "platform/sys/ms_clock.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/picture_manager.h"
#include "rlib/texture_manager.h"

uint32_t g_LoadingClearColour = 0;

namespace {

// Pictures loaded between two steps of the loading screen.
constexpr int kGalleryStepEvery = 20;

// The regular files of a folder that may be gallery pictures, in case-insensitive name order so that the
// gallery strip shows the same order on every start.
std::vector<std::string> GalleryFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list, and so an empty gallery.
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsGalleryName(entry->d_name)) continue;
        struct stat info {};
        // The name is appended directly, so the folder must end in a slash. stat follows links, so
        // a link to a regular file is accepted.
        if (::stat((folder + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    // Names that differ only in case are ordered by their bytes, "A.jpg" before "a.jpg", so the
    // result does not depend on the order readdir gives.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

void ReleaseTexture(int id) {
    if (g_pTextureManager) g_pTextureManager->ReleaseTexture(id);
}

}  // namespace

void DrawLoadingFrame(float fraction) {
    if (!g_pDevice) return;
    g_pDevice->Clear(gfx::clear::Target, g_LoadingClearColour, 1.0f, 0);
    g_pDevice->BeginScene();
    if (g_pPictureManager) {
        // The same fraction goes into the picture's size and into the part drawn, so the bar grows
        // with progress.
        g_pPictureManager->SetPictureSize(kLoadingPictureSlot, fraction, 0.1f);
        g_pPictureManager->DrawPicturePart(kLoadingPictureSlot, 0, 0.8f, fraction, 0);
    }
    g_pDevice->EndScene();
    g_pDevice->Present();
}

void CGlobals::StartLoadingScreen() {
    m_bLoadingOn = 1;
    if (g_pPictureManager) g_pPictureManager->LoadPicture(kLoadingPictureSlot, "Loading.jpg", 0.8f, 0.1f);
    m_nLoadingSteps = 0;
    m_nLoadingDeadline = sys::MsClock() + kLoadingScreenMs;
}

bool CGlobals::StepLoadingScreen() {
    if (!m_bLoadingOn) return false;
    // Ends at the deadline or at the step limit, whichever comes first.
    if (sys::ElapsedMs(m_nLoadingDeadline, sys::MsClock()) > 0 || m_nLoadingSteps >= kLoadingStepLimit) {
        EndLoadingScreen();
        return false;
    }
    // The step is counted after drawing, so the first frame shows 0 and the last stays one step
    // short of 1.
    DrawLoadingFrame(static_cast<float>(m_nLoadingSteps) / kLoadingStepLimit);
    if (g_pInputManager) g_pInputManager->Update();
    ++m_nLoadingSteps;
    return true;
}

void CGlobals::EndLoadingScreen() {
    // Makes a second call harmless: the picture is freed once per start.
    if (!m_bLoadingOn) return;
    m_bLoadingOn = 0;
    if (g_pPictureManager) g_pPictureManager->FreePicture(kLoadingPictureSlot);
}

void CGlobals::LoadGallery() {
    m_nGalleryCount = 0;
    for (int32_t& id : m_nGalleryIds) id = -1;
    if (!g_pTextureManager) return;

    const std::string folder = m_szPicturesFolder;
    int loaded = 0;
    for (const std::string& name : GalleryFileNames(folder)) {
        // Checked before loading, so a full catalogue never takes a texture it cannot keep.
        if (IsGalleryFull()) break;
        // The strip shows a few of them at a time: each is decoded for the device when first shown.
        const int id = g_pTextureManager->AddTextureOnFirstUse((folder + name).c_str(), __FILE__, __LINE__,
                                                               kDefaultTextureSize, kDefaultTextureSize);
        if (id < 0) continue;  // not a picture we can read
        if (++loaded % kGalleryStepEvery == 0) StepLoadingScreen();
        if (!AddGalleryPicture(id)) {
            ReleaseTexture(id);
            break;
        }
    }
}

bool CGlobals::AddGalleryPicture(int id) {
    if (IsGalleryFull()) return false;
    // Takes the first free slot, which may be a gap left by a removal.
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
    // -1 marks a free slot, so searching for it would match one and lower the count wrongly.
    if (id == -1) return false;
    for (int slot = 0; slot < kGalleryCapacity; ++slot) {
        if (m_nGalleryIds[slot] == id) {
            ReleaseTexture(id);
            // The other pictures keep their slots: removing 7 from 5, 7, 9 leaves 5, -1, 9, and
            // the next picture added goes into the middle.
            m_nGalleryIds[slot] = -1;
            --m_nGalleryCount;
            return true;
        }
    }
    return false;
}

// Releases the textures but leaves ids and count as they were, so LoadGallery must reset the
// catalogue before it is used again.
void CGlobals::FreeGallery() {
    for (int slot = 0; slot < kGalleryCapacity; ++slot) {
        if (m_nGalleryIds[slot] != -1) ReleaseTexture(m_nGalleryIds[slot]);
    }
}
