#pragma once
// The headless device with the texture cache, draw manager and camera as start-up makes them, the Sky
// background chosen, and the scenery managers of the test made through the engine assembly.
#include <gtest/gtest.h>

#include <cmath>

#include "data/options_data.h"
#include "rlib/camera_manager.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/engine_assembly_scenery.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"
#include "rlib/tests/picture_engine_fixture.h"

class SceneryTest : public PictureEngineTest {
protected:
    void SetUp() override {
        PictureEngineTest::SetUp();
        if (HasFatalFailure()) return;
        ChooseBackground(1, 0, 0, 0);
        AddSceneryManagers(engine_, &FixedClock);
        Make({EngineManager::Camera});
        g_pCameraManager->FrameMove();
    }
    void TearDown() override {
        timer_.Destroy();
        PictureEngineTest::TearDown();
    }

    // The frame timer on the test's clock, made and started as the program does; StopTimer deletes it.
    CTimer& StartTimer(CTimer::Clock clock) {
        const EngineSelection timer = EngineSelection::Only({EngineManager::Timer});
        AddRlibManagers(timer_, clock);
        timer_.Create(timer);
        EXPECT_TRUE(timer_.Init(timer));
        return *g_pTimer;
    }
    void StopTimer() { timer_.Destroy(); }

    // The sky dome and the clouds, initialised; the grids and globes only when asked.
    void StartSky() { Make({EngineManager::SkyDome, EngineManager::Clouds}); }
    void StartGrids() { Make({EngineManager::Horizon, EngineManager::Terrain}); }
    // Managers made through the engine assembly without being started.
    void Create(std::initializer_list<EngineManager> managers) { engine_.Create(EngineSelection::Only(managers)); }
    // The scenery's managers deleted in the program's order, the rest kept.
    void DeleteScenery() {
        using M = EngineManager;
        engine_.Destroy(EngineSelection::Only({M::SkyDome, M::Clouds, M::Horizon, M::Terrain, M::Globes, M::Lake}));
    }

    static void ChooseBackground(uint8_t sky, uint8_t blue, uint8_t white, uint8_t black) {
        g_OptionsData.bBackgroundSky = sky;
        g_OptionsData.bBackgroundBlue = blue;
        g_OptionsData.bBackgroundWhite = white;
        g_OptionsData.bBackgroundBlack = black;
    }
    static uint32_t FixedClock() { return 4242; }

    // Where along the sky quad, from its top edge (0) to its bottom edge (1), the sky camera's ray through
    // the centre of pixel row `row` meets it. The quad's colour is the top colour blended towards the
    // bottom colour by this much.
    float QuadFractionAtRow(int row) const {
        const double eyeY = 400, eyeZ = -1650, halfFov = 0.5;
        const double pitch = std::atan2(-eyeY, -eyeZ);  // the camera looks at the origin
        const double ndcY = 1.0 - 2.0 * (row + 0.5) / Height();
        const double angle = pitch + std::atan(ndcY * std::tan(halfFov));
        const double dy = std::sin(angle), dz = std::cos(angle);
        // eye + t (dy, dz) = (2000 - 4000 s, 50 + 250 s)
        const double s = ((eyeY - 2000) * dz - (eyeZ - 50) * dy) / (-4000 * dz - 250 * dy);
        return static_cast<float>(s);
    }
    static uint32_t Blend(uint32_t top, uint32_t bottom, float s) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const float a = float((top >> shift) & 0xFF), b = float((bottom >> shift) & 0xFF);
            out |= uint32_t(std::lround(a + (b - a) * s)) << shift;
        }
        return out;
    }

    CEngineAssembly timer_;  // apart from the fixture's managers, so that a test can delete it alone
};
