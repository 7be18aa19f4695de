#pragma once

namespace lesson_tool {

// The view every scene screen opens a list with: the camera at x fraction 0.01 of the scene (2000 f - 1000),
// eye height 1.95, looking along +z with a vertical opening of a quarter turn's half (pi/4), and edge panning
// off, so nothing outside this view can be brought into it.
constexpr float kViewX = -980.0f;
constexpr float kViewY = 1.95f;
constexpr float kHalfOpeningTangent = 0.41421356f;  // tan(pi/8)

// The depths a shipped list's words may stand at, in front of the eye: near enough that a word's letter
// boxes can be picked, far enough that a row's labels are not pushed apart.
constexpr float kNearestWordDepth = 15.0f;
constexpr float kFarthestWordDepth = 60.0f;

struct ViewSize {
    int width = 0, height = 0;
    float Aspect() const { return float(width) / float(height); }
};

// The scene view's client area on the frame's starting sizes: the 1024x768 frame, and the frame that fits
// a 1024x600 screen (openbox: 20 pixels of title and 5 of borders; the menu, the select-screen bar, the
// List Editor toolbar, the score bar and the status bar take 133 more).
constexpr ViewSize kDefaultView{1020, 610};
constexpr ViewSize kSmallScreenView{1020, 442};

}  // namespace lesson_tool
