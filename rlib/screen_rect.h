#pragma once
// A rectangle in viewport fractions (0..1, x to the right, y downward).
struct ScreenRect {
    float top = 0, left = 0, bottom = 0, right = 0;
};
