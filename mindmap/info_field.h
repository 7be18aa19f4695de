#pragma once
#include <cstdint>

// The main frame's info field as the scene objects fill it: a text in a colour (0x00BBGGRR). Defined
// where the frame's services are, in screens/frame_driver.cpp.
void ShowTextInInfoField(const char16_t* text, uint32_t colour);
