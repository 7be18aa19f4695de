/*
 * Runs a screen's fixed sets of text labels and clickable buttons. Init picks the owner screen's
 * sound and colours and resets both sets, so adding comes after it. Update takes the input,
 * settles hover, press, click and toggle and moves the blink and expiry timers on, and Render
 * draws from that state. The clicked flag lasts until the next Update, so the owner has to read it
 * in between.
 */
#include "screens/button_panel.h"

#include <algorithm>

#include "data/interface_text.h"
#include "data/screen_settings.h"
#include "screens/screen_canvas.h"

namespace {

// Labels blink by the millisecond clock, buttons by summed frame times in seconds, hence the two
// units.
constexpr uint32_t kLabelBlinkMs = 500;
constexpr float kButtonBlinkSeconds = 0.5f;

// An owner outside the settings table gets the nearest row instead of an index past its ends.
int Row(ScreenId owner) { return std::clamp(owner, 0, kScreenSettingRows - 1); }

}  // namespace

ScreenCanvas& CButtonPanel::Canvas() const { return m_pCanvas ? *m_pCanvas : DeviceCanvas(); }

float CButtonPanel::Scale(int column) const { return g_ScreenSettings.textScales[Row(m_nOwner)][column]; }

void CButtonPanel::Init(ScreenId owner) {
    m_nOwner = owner;
    const int row = Row(owner);
    m_nClickSound = g_ScreenSettings.soundSlots[row][kButtonClickSound];
    m_nNormal = g_ScreenSettings.colours[row][kButtonNormalColour];
    m_nHighlight = g_ScreenSettings.colours[row][kButtonHighlightColour];
    m_nDisabled = g_ScreenSettings.colours[row][kButtonDisabledColour];
    m_bMouseOver = 0;
    for (Label& label : m_Labels) label = Label{};
    for (Button& button : m_Buttons) button = Button{};
}

void CButtonPanel::AddButton(int i, const ScreenRect& rect, bool hoverHighlight, bool toggleHighlight) {
    if (!Valid(i)) return;
    Button& b = m_Buttons[i];
    b.rect = rect;
    b.visible = 1;
    b.enabled = 1;
    b.hoverHighlight = hoverHighlight ? 1 : 0;
    b.toggleHighlight = toggleHighlight ? 1 : 0;
}

void CButtonPanel::AddLabel(int i, const ScreenRect& rect, bool visible, bool blinking, bool timed) {
    if (i < 0 || i >= kPanelLabels) return;
    Label& l = m_Labels[i];
    l.rect = rect;
    l.visible = visible ? 1 : 0;
    l.blinking = blinking ? 1 : 0;
    l.timed = timed ? 1 : 0;
    l.expiryMs = 0;
}

void CButtonPanel::ShowLabel(int i, bool visible, uint32_t nowMs) {
    if (i < 0 || i >= kPanelLabels) return;
    Label& l = m_Labels[i];
    l.visible = visible ? 1 : 0;
    if (visible && l.timed != 0) l.expiryMs = nowMs + l.displayMs;
}

void CButtonPanel::HideAllLabels() {
    for (Label& l : m_Labels) l.visible = 0;
}

void CButtonPanel::SetBlinking(int i, bool on) {
    if (!Valid(i)) return;
    m_Buttons[i].blinking = on ? 1 : 0;
    // A fresh start gives the current phase its full half second.
    m_Buttons[i].blinkAccumulator = 0.0f;
}

void CButtonPanel::SetTimedToggle(int i, bool on, uint32_t holdMs) {
    if (!Valid(i)) return;
    m_Buttons[i].timedToggle = on ? 1 : 0;
    m_Buttons[i].holdMs = holdMs;
}

void CButtonPanel::EnableAll() {
    for (Button& b : m_Buttons) {
        b.enabled = 1;
        // Phase 1 is the drawn one, so a blinking button does not come back hidden.
        b.blinkPhase = 1;
    }
}

void CButtonPanel::DisableAll() {
    for (Button& b : m_Buttons) {
        b.enabled = 0;
        b.blinkPhase = 1;
    }
}

void CButtonPanel::Render() {
    ScreenCanvas& canvas = Canvas();
    for (int i = 0; i < kPanelLabels; ++i) {
        Label& l = m_Labels[i];
        if (l.visible == 0 || (l.blinking != 0 && l.blinkPhase == 0)) continue;
        canvas.SetTextColour(l.disabled != 0 ? m_nDisabled : l.highlight != 0 ? m_nHighlight : m_nNormal);
        const float scale = Scale(kLabelScaleFirst + i);
        canvas.SetScale(0, scale, scale);
        const char16_t* text = g_pInterfaceText ? g_pInterfaceText->GetSpareText(i) : u"";
        canvas.DrawText(0, l.rect.left, l.rect.top, text, &l.rect);
        // The scale belongs to the canvas and would carry over into the next text drawn.
        canvas.SetScale(0, 1.0f, 1.0f);
    }
    const ControlInput in = ReadControlInput();
    for (int i = 0; i < kPanelButtons; ++i) {
        Button& b = m_Buttons[i];
        // A button with enabled at 0 is not drawn at all, while a greyed one is drawn in the
        // disabled colour; Update ignores clicks on both.
        if (b.visible == 0 || b.enabled == 0 || (b.blinking != 0 && b.blinkPhase == 0)) continue;
        uint32_t colour = m_nNormal;
        if (b.greyed != 0)
            colour = m_nDisabled;
        else if ((b.hoverHighlight != 0 && in.IsIn(b.rect)) || (b.toggleHighlight != 0 && b.toggled != 0))
            colour = m_nHighlight;
        canvas.SetTextColour(colour);
        const float scale = Scale(kButtonScaleFirst + i);
        canvas.SetScale(0, scale, scale);
        const char16_t* caption = u"";
        if (g_pInterfaceText)
            caption = b.toggled != 0 ? g_pInterfaceText->GetAltCaption(i) : g_pInterfaceText->GetCaption(i);
        canvas.DrawText(0, b.rect.left, b.rect.top, caption, &b.rect);
        canvas.SetScale(0, 1.0f, 1.0f);
    }
}

void CButtonPanel::Update(const ControlInput& in) {
    for (Label& l : m_Labels) {
        if (l.visible == 0) continue;
        // With a display time of 3000 ms, a timed label shown at 10000 goes at the first Update
        // from 13000 on.
        if (l.timed != 0 && l.expiryMs != 0 && in.nowMs >= l.expiryMs) {
            l.visible = 0;
            l.expiryMs = 0;
        } else if (l.blinking != 0) {
            if (l.nextBlinkMs != 0) {
                if (in.nowMs >= l.nextBlinkMs) {
                    // Flipping clears the time and the next Update sets a new one, so a phase
                    // lasts 500 ms plus the wait for that Update.
                    l.blinkPhase ^= 1;
                    l.nextBlinkMs = 0;
                }
            } else {
                l.nextBlinkMs = in.nowMs + kLabelBlinkMs;
            }
        }
    }
    // Cleared in a loop of its own, because the hit loop below stops at the first button under the
    // cursor.
    for (Button& b : m_Buttons) b.clicked = 0;
    m_bMouseOver = 0;
    for (Button& b : m_Buttons) {
        if (b.visible == 0 || b.greyed != 0 || b.enabled == 0) continue;
        b.pressed = 0;
        if (!in.IsIn(b.rect)) continue;
        m_bMouseOver = 1;
        if (in.leftPressed) PlayControlSound(m_nClickSound);
        if (in.leftHeld) b.pressed = 1;
        if (in.leftReleased) {
            TakeLeftRelease();
            if (b.timedToggle != 0) b.holdExpiryMs = in.nowMs + b.holdMs;
            b.clicked = 1;
            b.toggled ^= 1;
        }
        // Where active buttons overlap, the lowest index takes the input.
        break;
    }
    for (Button& b : m_Buttons) {
        if (b.visible == 0) continue;
        if (b.holdExpiryMs != 0 && in.nowMs >= b.holdExpiryMs) {
            // Undoes the click's toggle: a release at 5000 with a hold of 2000 flips back at 7000.
            b.toggled ^= 1;
            b.holdExpiryMs = 0;
        }
        if (b.blinking != 0) {
            b.blinkAccumulator += in.frameDelta;
            // The excess is dropped: at 0.2 s a frame the phase flips on every third frame, at
            // 0.6.
            if (b.blinkAccumulator > kButtonBlinkSeconds) {
                b.blinkPhase ^= 1;
                b.blinkAccumulator = 0.0f;
            }
        }
    }
}
