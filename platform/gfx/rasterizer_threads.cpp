/*
 * Puts a default thread count into the process environment unless the variable already exists
 * there, even with an empty value.
 */
#include "platform/gfx/rasterizer_threads.h"

#include <cstdlib>
#include <string>

namespace gfx {

namespace {
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";
}

bool LimitSoftwareRasterizerThreads() {
    if (std::getenv(kThreadsVariable)) return false;
    return setenv(kThreadsVariable, std::to_string(kSoftwareRasterizerThreads).c_str(), 0) == 0;
}

}  // namespace gfx
