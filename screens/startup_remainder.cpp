#include "screens/startup_remainder.h"

#include <iterator>

#include "data/globals.h"
#include "platform/sys/freed_memory.h"
#include "screens/frame_driver.h"
#include "screens/main_menu_screen.h"

namespace {

void (*const kSteps[])() = {
    [] { g_Globals.LoadGalleryStripResources(); },
    [] { g_Globals.LoadInterfaceSounds(); },
    [] {
        if (g_pMainMenuScreen) g_pMainMenuScreen->BuildLettersAndScene();
    },
    // What start-up freed goes back, and from here on large blocks are reused in place.
    [] { sys::ReuseLargeBlocks(); },
};
constexpr int kStepCount = static_cast<int>(std::size(kSteps));

int g_nNextStep = kStepCount;

}  // namespace

void BeginStartupRemainder() { g_nNextStep = 0; }

bool IsStartupRemainderPending() { return g_nNextStep < kStepCount; }

bool StepStartupRemainder() {
    if (!IsStartupRemainderPending()) return false;
    // Counted first: a step is taken once, even when what it calls asks for the rest.
    kSteps[g_nNextStep++]();
    return IsStartupRemainderPending();
}

void FinishStartupRemainder() {
    while (StepStartupRemainder()) {
    }
}
