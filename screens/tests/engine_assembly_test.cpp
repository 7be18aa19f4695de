// The engine's assembly as the program builds it: every manager made, started and deleted in the fixed
// orders, on the headless device in a fresh installation folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/interface_text.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "platform/gfx/egl_headless_surface.h"
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "rlib/light_manager.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/picture_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"
#include "screens/engine_assembly.h"
#include "screens/hint_manager.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "tests/support/temp_install_dir.h"

namespace {

using M = EngineManager;
using Steps = std::vector<std::pair<EngineStage, EngineManager>>;

// Ties a manager's id to a way of reading its global, so a test can check them all in one loop and
// name the failing one by its number.
struct Global {
    M manager;
    // A function and not a stored value: the table is filled before a manager exists, so a copied
    // pointer would stay null. The return type also lets globals of different classes share one
    // table.
    const void* (*pointer)();
};

// Every manager's global pointer, to see which exist.
const Global kGlobals[] = {
    {M::Texture, []() -> const void* { return g_pTextureManager; }},
    {M::Draw, []() -> const void* { return g_pDrawManager; }},
    {M::Picture, []() -> const void* { return g_pPictureManager; }},
    {M::Background, []() -> const void* { return g_pBackgroundManager; }},
    {M::Timer, []() -> const void* { return g_pTimer; }},
    {M::Input, []() -> const void* { return g_pInputManager; }},
    {M::Font, []() -> const void* { return g_pFontManager; }},
    {M::Audio, []() -> const void* { return g_pAudioManager; }},
    {M::MeshFont, []() -> const void* { return g_pMeshFontManager; }},
    {M::Text3D, []() -> const void* { return g_pText3DManager; }},
    {M::Camera, []() -> const void* { return g_pCameraManager; }},
    {M::Objects, []() -> const void* { return g_pObjectManager; }},
    {M::Lights, []() -> const void* { return g_pLightManager; }},
    {M::InterfaceText, []() -> const void* { return g_pInterfaceText; }},
    {M::MindMap, []() -> const void* { return g_pMindMapManager; }},
    {M::SkyDome, []() -> const void* { return g_pSkydomeManager; }},
    {M::Clouds, []() -> const void* { return g_pCloudManager; }},
    {M::Horizon, []() -> const void* { return g_pHorizonManager; }},
    {M::Terrain, []() -> const void* { return g_pTerrainManager; }},
    {M::Globes, []() -> const void* { return g_pGlobeManager; }},
    {M::Lake, []() -> const void* { return g_pLakeManager; }},
    {M::Speech, []() -> const void* { return g_pSpeechManager; }},
    {M::Hints, []() -> const void* { return g_pHintManager; }},
};

// Lets an expected order be written as managers alone: Stage(Create, {Texture, Draw}) gives
// {Create, Texture}, {Create, Draw}, which compares directly with what the observer recorded.
Steps Stage(EngineStage stage, std::vector<M> managers) {
    Steps steps;
    for (M manager : managers) steps.emplace_back(stage, manager);
    return steps;
}

// Used for failure messages only. It prints the managers' enum numbers in step order and leaves
// out the stage, since each list it is given covers a single stage.
std::string Describe(const Steps& steps) {
    std::string text;
    for (const auto& [stage, manager] : steps) text += std::to_string(static_cast<int>(manager)) + " ";
    return text;
}

// Records each step the assembly reports, so the tests compare orders instead of inspecting the
// managers. m_dir is declared first and is therefore destroyed last, after the surface and the
// assembly.
class EngineAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_surface = gfx::EglHeadlessSurface::Create(64, 48, &error);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_surface) << error;
        ASSERT_EQ(StartDisplayDevice(m_surface.get(), {0, 0, 64, 48}, {0, 0, 64, 48}), 0);
        g_Globals.InitPaths();
        g_Globals.SetFontFace1("Bitstream Vera Sans");
        // This only registers the managers; none is made until Create, which the first test checks
        // by finding every global null.
        AddAllManagers(m_engine);
        // The observer writes to m_steps through the captured fixture. TearDown's Destroy also
        // reports here, while m_steps is still alive.
        m_engine.SetObserver([this](EngineStage stage, M manager) { m_steps.emplace_back(stage, manager); });
    }
    // Undoes SetUp backwards: the managers go while the device still exists, and the device is
    // released before the surface it was started on.
    void TearDown() override {
        m_engine.Destroy();
        ReleaseDisplayDevice();
        m_surface.reset();
    }
    // Hands over the steps so far and leaves the record empty, so the next call returns only what
    // happened in between.
    Steps Take() { return std::exchange(m_steps, {}); }

    testing_support::TempInstallDir m_dir;
    std::unique_ptr<gfx::EglHeadlessSurface> m_surface;
    CEngineAssembly m_engine;
    Steps m_steps;
};

// The program's fixed orders, each written out: made, started, deleted.
TEST_F(EngineAssemblyTest, EveryManagerIsMadeStartedAndDeletedInTheProgramsOrders) {
    // A global left over from an earlier test would make the later checks meaningless, hence the
    // fatal assertion.
    for (const Global& global : kGlobals) ASSERT_EQ(global.pointer(), nullptr) << static_cast<int>(global.manager);
    m_engine.Create();
    const Steps made = Stage(EngineStage::Create,
                             {M::Texture, M::Draw, M::Picture, M::Background, M::Timer, M::Input, M::Font, M::Audio,
                              M::MeshFont, M::Text3D, M::Camera, M::Objects, M::Lights, M::InterfaceText,
                              M::MindMap, M::SkyDome, M::Clouds, M::Horizon, M::Terrain, M::Globes, M::Lake,
                              M::Speech, M::Hints});
    const Steps taken = Take();
    EXPECT_EQ(taken, made) << Describe(taken);
    for (const Global& global : kGlobals) EXPECT_NE(global.pointer(), nullptr) << static_cast<int>(global.manager);

    m_engine.Init();
    // The start order is not the creation order: the mind map is made 15th but started 10th, ahead
    // of pictures and background, and audio is made 8th but started last. InterfaceText has no
    // start step, so 22 steps follow 23 creations.
    const Steps started = Stage(EngineStage::Init,
                                {M::Texture, M::Draw, M::Font, M::MeshFont, M::Text3D, M::Camera, M::Objects,
                                 M::Lights, M::SkyDome, M::MindMap, M::Picture, M::Background, M::Clouds, M::Horizon,
                                 M::Terrain, M::Globes, M::Lake, M::Timer, M::Input, M::Hints, M::Speech, M::Audio});
    const Steps startedTaken = Take();
    EXPECT_EQ(startedTaken, started) << Describe(startedTaken);

    m_engine.Destroy();
    // Deletion is not the creation order reversed either. Textures go only after pictures, drawing
    // and fonts, and InterfaceText, which was never started, is still deleted, as the last one.
    const Steps deleted = Stage(EngineStage::Destroy,
                                {M::Lake, M::MeshFont, M::Text3D, M::Camera, M::Objects, M::Clouds, M::Horizon,
                                 M::Terrain, M::Globes, M::SkyDome, M::Lights, M::MindMap, M::Background,
                                 M::Picture, M::Draw, M::Font, M::Texture, M::Timer, M::Input, M::Speech, M::Audio,
                                 M::Hints, M::InterfaceText});
    const Steps deletedTaken = Take();
    EXPECT_EQ(deletedTaken, deleted) << Describe(deletedTaken);
    for (const Global& global : kGlobals) EXPECT_EQ(global.pointer(), nullptr) << static_cast<int>(global.manager);
}

// The program's phases, one skipped, are told by name; all of them leave nothing unstarted.
TEST_F(EngineAssemblyTest, AManagerLeftUnmadeOrUnstartedIsNamed) {
    // Nothing is made yet, so the first manager in creation order is named.
    EXPECT_STREQ(m_engine.FirstNotStarted(), "textures");
    m_engine.Create(EngineSelection::AllBut({M::Speech, M::Hints}));
    m_engine.Init(EngineSelection::AllBut({M::Hints, M::Speech, M::Audio}));
    // Three managers are unfinished: audio is made but not started, speech and hints are not even
    // made. Audio is named because it comes before them in creation order, although it is the last
    // to start.
    EXPECT_STREQ(m_engine.FirstNotStarted(), "sound device");
    m_engine.Create(EngineSelection::Only({M::Speech}));
    m_engine.Create(EngineSelection::Only({M::Hints}));
    m_engine.Init(EngineSelection::Only({M::Hints}));
    m_engine.Init(EngineSelection::Only({M::Speech}));
    EXPECT_STREQ(m_engine.FirstNotStarted(), "sound device");
    m_engine.Init(EngineSelection::Only({M::Audio}));
    // Null means that nothing is left to start; InterfaceText, which has no start step, does not
    // hold this back.
    EXPECT_EQ(m_engine.FirstNotStarted(), nullptr);
    // Deleted behind the assembly's back, a manager counts as missing.
    CLightManager* lights = g_pLightManager;
    // The pointer is kept aside and put back after the check. Otherwise the last check below would
    // still answer "lights", which come before hints.
    g_pLightManager = nullptr;
    EXPECT_STREQ(m_engine.FirstNotStarted(), "lights");
    g_pLightManager = lights;
    // Having been started once does not count after deletion: hints are reported again.
    m_engine.Destroy(EngineSelection::Only({M::Hints}));
    EXPECT_STREQ(m_engine.FirstNotStarted(), "hints");
}

// A step reaches only its selection; what exists is not made again, what does not is neither started nor
// deleted.
TEST_F(EngineAssemblyTest, AStepReachesOnlyTheSelectedManagersThatItCanReach) {
    // Lights are named first, yet the record below shows the camera made first: a selection says
    // which managers take part, and the assembly decides the order.
    m_engine.Create(EngineSelection::Only({M::Lights, M::Camera}));
    const CCameraManager* camera = g_pCameraManager;
    m_engine.Create(EngineSelection::Only({M::Camera}));
    EXPECT_EQ(g_pCameraManager, camera);
    // Texture was never made, so only the camera's start is recorded. The same holds for Draw in
    // the deletion that follows.
    m_engine.Init(EngineSelection::Only({M::Camera, M::Texture}));
    m_engine.Destroy(EngineSelection::Only({M::Camera, M::Draw}));
    // Five calls leave four steps, because the second Create of the camera reports nothing.
    EXPECT_EQ(Take(), (Steps{{EngineStage::Create, M::Camera},
                             {EngineStage::Create, M::Lights},
                             {EngineStage::Init, M::Camera},
                             {EngineStage::Destroy, M::Camera}}));
    EXPECT_NE(g_pLightManager, nullptr);
}

// The managers holding device objects keep their reset hooks from their start to their deletion; a partial
// deletion leaves the others' hooks.
TEST_F(EngineAssemblyTest, StartedManagersHoldTheirResetHooksUntilTheyAreDeleted) {
    using O = DeviceObjectOwner;
    m_engine.Create();
    m_engine.Init();
    for (O owner : {O::DrawManager, O::FontManager, O::SkyDome, O::Horizon, O::Terrain, O::Globes}) {
        EXPECT_TRUE(HasDeviceObjectHooks(owner)) << static_cast<int>(owner);
    }
    // Runs the hooks in the order of a device reset, invalidate and then restore; 0 is the
    // expected result of both.
    EXPECT_EQ(InvalidateAllDeviceObjects(), 0);
    EXPECT_EQ(RestoreAllDeviceObjects(), 0);
    // Deletes the scenery managers only. Clouds and the lake are among them but are not in the
    // hook checks here.
    m_engine.Destroy(EngineSelection::Only({M::SkyDome, M::Clouds, M::Horizon, M::Terrain, M::Globes, M::Lake}));
    for (O owner : {O::SkyDome, O::Horizon, O::Terrain, O::Globes}) {
        EXPECT_FALSE(HasDeviceObjectHooks(owner)) << static_cast<int>(owner);
    }
    EXPECT_TRUE(HasDeviceObjectHooks(O::DrawManager));
    EXPECT_TRUE(HasDeviceObjectHooks(O::FontManager));
    m_engine.Destroy();
    // Walks every owner value below Count, so an owner not listed above is checked too.
    for (int i = 0; i < static_cast<int>(O::Count); ++i) EXPECT_FALSE(HasDeviceObjectHooks(static_cast<O>(i))) << i;
}

}  // namespace
