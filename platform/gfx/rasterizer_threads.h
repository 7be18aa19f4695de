#pragma once

namespace gfx {

// The drawing threads Mesa's software rasterizer is given when the user set no count of his own.
constexpr int kSoftwareRasterizerThreads = 2;

// By default that rasterizer starts one drawing thread per processor, and every frame wakes them all: on
// a machine of many processors their hand-offs cost more processor time than the pixels they share out,
// while two draw a whole view of the scene well within a display refresh. Must run before the first GL
// display connection; a count the user set (LP_NUM_THREADS) stays. Hardware drivers ignore it. True when
// it set the count.
bool LimitSoftwareRasterizerThreads();

}  // namespace gfx
