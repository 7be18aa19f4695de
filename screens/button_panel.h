/*
 * Keeps a panel's buttons and labels as fixed arrays of small flag records, addressed by index. A
 * screen sets the panel up with Init, AddButton and AddLabel, then passes input in through Update
 * and draws with Render. Results come back by polling: IsClicked, IsToggled and IsPressed read a
 * record's flag and change nothing, so a click that has been handled is taken away with
 * ClearClicked.
 */
#pragma once
#include <cstdint>

#include "rlib/screen_rect.h"
#include "screens/control_input.h"
#include "screens/screen_types.h"

class ScreenCanvas;

constexpr int kPanelLabels = 10;
constexpr int kPanelButtons = 45;

// A panel of text buttons and labels drawn over the scene. Label i shows spare text i of the interface
// texts, button i caption i (or its alternate caption while toggled), each at its own text scale.
class CButtonPanel {
public:
    struct Label {
        ScreenRect rect;
        uint8_t highlight = 0, disabled = 0, blinking = 0, timed = 1, visible = 0, blinkPhase = 1;
        uint32_t expiryMs = 0;
        uint32_t displayMs = 15000;
        uint32_t nextBlinkMs = 0;
    };
    struct Button {
        ScreenRect rect;
        uint8_t visible = 0, hoverHighlight = 0, toggleHighlight = 0, toggled = 0, clicked = 0, pressed = 0;
        uint8_t greyed = 0, blinking = 1, blinkPhase = 1, enabled = 0, timedToggle = 0;
        uint32_t holdMs = 5000;
        uint32_t holdExpiryMs = 0;
        float blinkAccumulator = 0.0f;
    };

    void Init(ScreenId owner);
    void AddButton(int index, const ScreenRect& rect, bool hoverHighlight, bool toggleHighlight);
    void AddLabel(int index, const ScreenRect& rect, bool visible, bool blinking, bool timed);
    // Reads a whole input snapshot just for its time; a caller that already holds the frame's
    // input passes nowMs itself.
    void ShowLabel(int index, bool visible) { ShowLabel(index, visible, ReadControlInput().nowMs); }
    void ShowLabel(int index, bool visible, uint32_t nowMs);
    void HideAllLabels();

    // An index outside 0 to 44 reads as false here and is ignored by the inline setters below, so
    // IsClicked(45) is false.
    bool IsClicked(int i) const { return Valid(i) && m_Buttons[i].clicked != 0; }
    void ClearClicked(int i) { if (Valid(i)) m_Buttons[i].clicked = 0; }
    bool IsToggled(int i) const { return Valid(i) && m_Buttons[i].toggled != 0; }
    void SetToggled(int i, bool on) { if (Valid(i)) m_Buttons[i].toggled = on ? 1 : 0; }
    // The exclusive or works as a switch because SetToggled stores just 0 or 1.
    void Toggle(int i) { if (Valid(i)) m_Buttons[i].toggled ^= 1; }
    bool IsGreyed(int i) const { return Valid(i) && m_Buttons[i].greyed != 0; }
    void SetGreyed(int i, bool on) { if (Valid(i)) m_Buttons[i].greyed = on ? 1 : 0; }
    void SetHoverHighlight(int i, bool on) { if (Valid(i)) m_Buttons[i].hoverHighlight = on ? 1 : 0; }
    bool IsPressed(int i) const { return Valid(i) && m_Buttons[i].pressed != 0; }
    void SetBlinking(int i, bool on);
    void SetTimedToggle(int i, bool on, uint32_t holdMs);
    void Enable(int i) { if (Valid(i)) m_Buttons[i].enabled = 1; }
    void Disable(int i) { if (Valid(i)) m_Buttons[i].enabled = 0; }
    void EnableAll();
    void DisableAll();

    void Render();
    void Update() { Update(ReadControlInput()); }
    void Update(const ControlInput& in);
    bool IsMouseOver() const { return m_bMouseOver != 0; }

    // No range check here or in GetLabel: i must be 0 to 44 for a button, 0 to 9 for a label.
    const Button& GetButton(int i) const { return m_Buttons[i]; }
    const Label& GetLabel(int i) const { return m_Labels[i]; }
    void SetCanvas(ScreenCanvas* canvas) { m_pCanvas = canvas; }

private:
    static bool Valid(int i) { return i >= 0 && i < kPanelButtons; }
    ScreenCanvas& Canvas() const;
    float Scale(int column) const;

    ScreenId m_nOwner = 0;
    int32_t m_nClickSound = 0;
    uint32_t m_nNormal = 0, m_nHighlight = 0, m_nDisabled = 0;
    uint8_t m_bMouseOver = 0;
    Label m_Labels[kPanelLabels];
    Button m_Buttons[kPanelButtons];
    ScreenCanvas* m_pCanvas = nullptr;
};
