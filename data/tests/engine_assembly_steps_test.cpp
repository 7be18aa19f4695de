// The assembly's own rules on managers of the test's: what it makes, starts and deletes, and when its final
// steps run.
#include "data/engine_assembly.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using M = EngineManager;

// Steps that only count and keep a flag for whether their manager exists.
EngineManagerSteps FlagSteps(bool* exists) {
    EngineManagerSteps s;
    s.create = [exists] { *exists = true; };
    s.destroy = [exists] { *exists = false; };
    s.exists = [exists] { return *exists; };
    return s;
}

// A manager that does not start is named; those after it still start.
TEST(EngineAssemblyStepsTest, AFailedStartIsNamedAndTheRestStillStart) {
    std::vector<M> started;
    int made = 0;
    bool camera = false, lights = false;
    CEngineAssembly engine;  // after what its steps reach, which outlives it
    auto steps = [&](M manager, bool* exists, bool starts) {
        EngineManagerSteps s = FlagSteps(exists);
        s.create = [&made, exists] {
            ++made;
            *exists = true;
        };
        s.init = [&started, manager, starts] {
            started.push_back(manager);
            return starts;
        };
        return s;
    };
    engine.SetSteps(M::Camera, steps(M::Camera, &camera, false));
    engine.SetSteps(M::Lights, steps(M::Lights, &lights, true));
    EXPECT_TRUE(engine.HasSteps(M::Camera));
    EXPECT_FALSE(engine.HasSteps(M::Texture));
    engine.Create(EngineSelection::AllBut({M::Lights}));
    EXPECT_TRUE(camera);
    EXPECT_FALSE(lights);
    engine.Create();
    EXPECT_EQ(made, 2);
    M failed = M::Count;
    EXPECT_FALSE(engine.Init(EngineSelection::All(), &failed));
    EXPECT_EQ(failed, M::Camera);
    EXPECT_EQ(started, (std::vector<M>{M::Camera, M::Lights}));
    engine.Destroy();
    EXPECT_FALSE(camera);
    EXPECT_FALSE(lights);
}

int g_nFinalRuns = 0;
void CountFinal() { ++g_nFinalRuns; }

// The final steps (the device-object hooks forgotten) run once the last manager the assembly made is
// deleted, never while one of them is left nor again with none left, and once each however many folders
// added them.
TEST(EngineAssemblyStepsTest, FinalStepsRunOnceTheLastManagerItMadeIsDeleted) {
    g_nFinalRuns = 0;
    bool camera = false, lights = false, texture = true;  // the textures were made elsewhere
    {
        CEngineAssembly engine;
        engine.SetSteps(M::Camera, FlagSteps(&camera));
        engine.SetSteps(M::Lights, FlagSteps(&lights));
        engine.SetSteps(M::Texture, FlagSteps(&texture));
        engine.AddFinalStep(&CountFinal);
        engine.AddFinalStep(&CountFinal);
        engine.Create();
        engine.Destroy(EngineSelection::Only({M::Camera}));
        EXPECT_FALSE(camera);
        EXPECT_EQ(g_nFinalRuns, 0) << "the lights are left";
        engine.Destroy(EngineSelection::Only({M::Lights}));
        EXPECT_FALSE(lights);
        EXPECT_TRUE(texture) << "what it did not make it leaves";
        EXPECT_EQ(g_nFinalRuns, 1);
    }
    EXPECT_EQ(g_nFinalRuns, 1) << "its deletion had nothing of its own to tidy after";
}

}  // namespace
