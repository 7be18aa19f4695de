/*
 * Hands the engine assembly one set of steps per rlib manager, each tying a global pointer to the
 * call that starts the object behind it. The function itself only passes callables over; the
 * starting happens in the lambdas, which report success as a bool, so starters that return 0 for
 * success are compared with 0 first. The lambdas read g_pDevice, g_pTextureManager and
 * g_pDrawManager when they run, so those globals have to be filled by then.
 */
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/light_manager.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/picture_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"

void AddRlibManagers(CEngineAssembly& assembly, CTimer::Clock timerClock) {
    using M = EngineManager;
    assembly.AddFinalStep(&ClearDeviceObjectHooks);
    // The texture cache takes the device started before the managers are.
    assembly.SetSteps(M::Texture, GlobalManagerSteps<CTextureManager>(g_pTextureManager, [](CTextureManager& t) {
                          return t.InitManager(g_pDevice) == 0;
                      }));
    assembly.SetSteps(M::Draw, GlobalManagerSteps<CDrawManager>(g_pDrawManager, [](CDrawManager& d) {
                          return d.Init();
                      }));
    assembly.SetSteps(M::Picture, GlobalManagerSteps<CPictureManager>(g_pPictureManager, [](CPictureManager& p) {
                          p.Init();
                          // This step reports success without consulting Init.
                          return true;
                      }));
    assembly.SetSteps(M::Background,
                      GlobalManagerSteps<CBackgroundManager>(g_pBackgroundManager, [](CBackgroundManager& b) {
                          // Both globals are looked up at the moment this step runs, so the
                          // texture and draw managers have to exist before the background does.
                          return b.InitManager(g_pTextureManager, g_pDrawManager) == 0;
                      }));
    // The timer brings its own factory because its constructor takes the clock. The clock is
    // captured by value, so the factory stays usable after this function has returned.
    assembly.SetSteps(M::Timer, GlobalManagerSteps<CTimer>(
                                    g_pTimer, [timerClock] { return new CTimer(timerClock); },
                                    [](CTimer& t) { return t.Init(); }));
    assembly.SetSteps(M::Input, GlobalManagerSteps<CInputManager>(g_pInputManager, [](CInputManager& i) {
                          return i.InitManager();
                      }));
    assembly.SetSteps(M::Font, GlobalManagerSteps<CFontManager>(g_pFontManager, [](CFontManager& f) {
                          return f.InitManager();
                      }));
    assembly.SetSteps(M::MeshFont, GlobalManagerSteps<CMeshFontManager>(g_pMeshFontManager, [](CMeshFontManager& m) {
                          return m.InitManager();
                      }));
    // The list scene's opening view: centred, 3.95 high, at the full depth.
    assembly.SetSteps(M::Camera, GlobalManagerSteps<CCameraManager>(g_pCameraManager, [](CCameraManager& c) {
                          return c.InitCamera(0.5f, 3.95f, 1.0f);
                      }));
    assembly.SetSteps(M::Lights, GlobalManagerSteps<CLightManager>(g_pLightManager, [](CLightManager& l) {
                          return l.InitManager();
                      }));
}
