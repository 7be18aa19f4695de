#pragma once
#include <cstdint>
#include <vector>

namespace testing_support {

// The pixels the X server shows in a rectangle of the screen (0xRRGGBB, rows from the top), read from
// the root window on a connection of its own: what the learner sees there, whoever drew it. Empty when
// no display can be opened or the rectangle is off the screen.
std::vector<uint32_t> ShownScreenPixels(int left, int top, int width, int height);

}  // namespace testing_support
