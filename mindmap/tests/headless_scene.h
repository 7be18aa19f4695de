#pragma once
// The managers the list scene draws and picks through, started on the headless device for the scene tests
// and the benchmarks: textures, the draw manager, the main menu's background picture when asked for, the
// font, the letter meshes, a frame timer, input, the camera and the objects, through the engine assembly.
#include <cstdint>
#include <memory>
#include <string>

#include "data/globals.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/object_manager.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"

namespace scene_test {

// A manager of the program deleted and its global pointer cleared.
template <typename T>
void Drop(T*& p) {
    delete p;
    p = nullptr;
}

class HeadlessScene {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        CTimer::Clock clock = nullptr;  // the timer's clock; the system's without one
        bool background = false;        // a background manager holding the main menu's picture
    };

    HeadlessScene() = default;
    HeadlessScene(const HeadlessScene&) = delete;
    HeadlessScene& operator=(const HeadlessScene&) = delete;
    ~HeadlessScene() { Stop(); }

    // The managers' assembly: a test adds the layers it needs and makes more managers through it.
    CEngineAssembly& Engine() { return m_engine; }

    // False with the reason in *error; Stop releases whatever was started.
    bool Start(const Settings& settings, std::string* error) {
        m_settings = settings;
        const int w = settings.width, h = settings.height;
        m_surface = gfx::EglHeadlessSurface::Create(w, h, error);
        if (!m_surface) return Fail(error, "no headless surface");
        if (StartDisplayDevice(m_surface.get(), {0, 0, w, h}, {0, 0, w, h}) != 0) {
            return Fail(error, "display device start failed");
        }
        using M = EngineManager;
        const EngineSelection managers =
            settings.background ? EngineSelection::Only({M::Texture, M::Draw, M::Background, M::Font, M::MeshFont,
                                                         M::Timer, M::Input, M::Camera, M::Objects})
                                : EngineSelection::Only({M::Texture, M::Draw, M::Font, M::MeshFont, M::Timer,
                                                         M::Input, M::Camera, M::Objects});
        AddRlibManagers(m_engine, settings.clock);
        AddMindMapManagers(m_engine);
        g_Globals.SetFontFace1("Bitstream Vera Sans");
        m_engine.Create(managers);
        EngineManager failed = M::Count;
        if (!m_engine.Init(managers, &failed)) {
            return Fail(error, failed == M::Font ? "the font did not open" : "a manager did not start");
        }
        if (settings.background && g_pBackgroundManager->LoadPicture(kMainMenuBackground, "backgr1.jpg") < 0) {
            return Fail(error, "no background picture");
        }
        if (!g_pFontManager->BuildFontTextures(0)) return Fail(error, "no font atlas");
        g_pMeshFontManager->BuildGlyphs();
        g_pInputManager->SetCursorTracking(true);
        return true;
    }

    void Stop() {
        if (g_pFontManager) g_pFontManager->ReleaseManager();
        m_engine.Destroy();
        if (g_pDevice) ReleaseDisplayDevice();
        m_surface.reset();
    }

    // A frame begun as the screens begin theirs: timer and input, camera, the view cleared, the scene begun
    // under the camera's transforms.
    static void BeginFrame(gfx::Color clear = 0xFF203040) {
        g_pTimer->FrameUpdate();
        g_pInputManager->Update();
        BeginDrawing(clear);
    }
    // The same without the timer and input: camera, the view cleared, the scene begun under the camera.
    static void BeginDrawing(gfx::Color clear) {
        g_pCameraManager->FrameMove();
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, clear, 1.0f, 0);
        g_pDevice->BeginScene();
        g_pCameraManager->ApplyTransforms();
    }

    // The main menu's frame: the background picture over the view, present, and a pixel read so that the
    // device has finished the frame.
    void MainMenuFrame() {
        BeginFrame();
        if (g_pBackgroundManager) g_pBackgroundManager->DrawPicture(kMainMenuBackground);
        g_pDevice->EndScene();
        g_pDevice->Present();
        g_pDevice->ReadPixel(m_settings.width / 2, m_settings.height / 2);
        g_pInputManager->ClearEvents();
    }

private:
    static bool Fail(std::string* error, const char* why) {
        if (error->empty()) *error = why;
        return false;
    }

    Settings m_settings;
    CEngineAssembly m_engine;
    std::unique_ptr<gfx::EglHeadlessSurface> m_surface;
};

}  // namespace scene_test
