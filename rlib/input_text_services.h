#pragma once

// What the input manager asks of the 3D text and its on-screen keyboard, which live in the list scene's
// folder above it. The list scene fills every entry (Text3DInputServices) and start-up hands the table
// to the input manager, which refuses one with an empty entry. Until a table is connected there is no
// 3D text: every character is typed and no on-screen key can be clicked.
struct InputTextServices {
    bool (*HasGlyph)(char16_t character);
    // True with the key's character when the click of this frame hit an on-screen key.
    bool (*OnKeyboardClick)(char16_t* character);
    void (*OnKeyTyped)(char16_t character);
    void (*ClearKeyHighlight)();
};
