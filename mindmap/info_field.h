#pragma once
#include <cstdint>

// What the list scene asks of the frame above it: the select-screen bar's info field, a text in a colour
// (0x00BBGGRR). The screens fill the table whenever the main frame's services are connected; tests and
// benchmarks of the scene alone hand over their own. A table with its entry empty is refused.
struct InfoFieldServices {
    void (*ShowTextInInfoField)(const char16_t* text, uint32_t colour);
};

// Takes the table and returns null, or takes nothing and returns the name of the empty entry.
const char* ConnectInfoFieldServices(const InfoFieldServices& services);
void DisconnectInfoFieldServices();

// Through the connected table. Called while none is connected it ends the program with a message.
void ShowTextInInfoField(const char16_t* text, uint32_t colour);
