#pragma once

// The text size option steps by 0.1 in 32-bit floats, so repeated steps carry the float rounding: up only
// while below 1.0, down only while above 0.2 (the last step may pass either limit a little).
float IncreasedTextSize(float size);
float DecreasedTextSize(float size);

// Every word row of the current list, used or not, takes the size as its x, y and z scale.
void SetAllWordScales(float size);
